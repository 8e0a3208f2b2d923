#include "helix/address.h"

#include <gmock/gmock.h>

namespace corvani::helix {
namespace {

using Kind = AddressError::Kind;

struct Accepted {
  std::string typed;
  DeviceAddr address;
};

struct Refused {
  std::string typed;
  AddressError error;
};

TEST(UnitAddress, ReadsTheHostAndPortOutOfWhatWasTyped) {
  for (const auto& [typed, address] : std::vector<Accepted>{
           {" HTTPS://192.168.1.50/index.html?x#y ", {"192.168.1.50", 80}},
           {"hTTp://Kitchen-Helix", {"Kitchen-Helix", 80}},
           {"helix:8080", {"helix", 8080}},
           {"helix:+8080", {"helix", 8080}},
           {"helix:080", {"helix", 80}},
           {"\u3000helix:65535\t", {"helix", 65535}},
           {"helix?x=1:2", {"helix", 80}},
           {std::string(253, 'a'), {std::string(253, 'a'), 80}},
       }) {
    EXPECT_EQ(parse_unit_address(typed), address) << typed;
  }
}

TEST(UnitAddress, RefusalNamesTheOffendingText) {
  for (const auto& [typed, error] : std::vector<Refused>{
           {"", {Kind::empty, ""}},
           {"  \n", {Kind::empty, ""}},
           {"http://", {Kind::empty, ""}},
           {"http:///status", {Kind::empty, ""}},
           {"ftp://192.168.1.50", {Kind::bad_host, "ftp://192.168.1.50"}},
           {" 192.168.1.50/a://b", {Kind::bad_host, "192.168.1.50/a://b"}},
           {"helix:", {Kind::bad_port, ""}},
           {"helix:0", {Kind::bad_port, "0"}},
           {"helix:65536", {Kind::bad_port, "65536"}},
           {"helix:99999999999999999999", {Kind::bad_port, "99999999999999999999"}},
           {"helix:-1", {Kind::bad_port, "-1"}},
           {"helix:+", {Kind::bad_port, "+"}},
           {"helix:8o", {Kind::bad_port, "8o"}},
           {"http:/helix", {Kind::bad_port, ""}},
           {"a:b:80", {Kind::bad_host, "a:b"}},
           {"bad_host:0", {Kind::bad_port, "0"}},
           {"bad_host", {Kind::bad_host, "bad_host"}},
           {":80", {Kind::bad_host, ""}},
           {"[::1]:80", {Kind::bad_host, "[::1]"}},
           {"-helix", {Kind::bad_host, "-helix"}},
           {"helix-", {Kind::bad_host, "helix-"}},
           {"helix.", {Kind::bad_host, "helix."}},
           {".helix", {Kind::bad_host, ".helix"}},
           {"a..b", {Kind::bad_host, "a..b"}},
           {"caf\xC3\xA9", {Kind::bad_host, "caf\xC3\xA9"}},
           {std::string(254, 'a'), {Kind::bad_host, std::string(254, 'a')}},
       }) {
    EXPECT_EQ(parse_unit_address(typed), std::unexpected(error)) << typed;
  }
}

TEST(UnitAddress, RefusalsReadAsSentences) {
  EXPECT_EQ(to_string(AddressError{Kind::empty, ""}),
            "enter the Helix's address, for example 192.168.1.50");
  EXPECT_EQ(to_string(AddressError{Kind::bad_port, ""}), R"("" is not a valid port)");
  EXPECT_EQ(to_string(AddressError{Kind::bad_host, "a..b"}), R"("a..b" is not a valid address)");
}

TEST(UnitAddress, ShowsThePortOnlyWhenItIsNot80) {
  EXPECT_EQ(to_string(DeviceAddr{"10.0.0.2", 80}), "10.0.0.2");
  EXPECT_EQ(fmt::format("{}", DeviceAddr{"10.0.0.2", 81}), "10.0.0.2:81");
}

TEST(UnitAddress, HostsDifferByCase) {
  EXPECT_NE((DeviceAddr{"Kitchen-Helix", 80}), (DeviceAddr{"kitchen-helix", 80}));
}

TEST(UnitAddress, JsonFormIsHostThenPort) {
  const DeviceAddr address{"192.168.1.50", 8080};
  EXPECT_EQ(write_json(to_json(address)), R"({"host":"192.168.1.50","port":8080})");
  for (const auto* text :
       {R"({"port":8080,"extra":[1],"host":"192.168.1.50"})", R"(["192.168.1.50",8080])"}) {
    EXPECT_EQ(device_addr_from_json(parse_json(text).value()), address) << text;
  }
}

TEST(UnitAddress, JsonWithoutAUsableHostOrPortIsRefused) {
  for (const auto* text :
       {R"({"host":"a"})", R"({"port":80})", R"({"host":1,"port":80})",
        R"({"host":"a","port":65536})", R"({"host":"a","port":-1})", R"({"host":"a","port":80.5})",
        R"({"host":"a","port":"80"})", R"(["a"])", R"(["a",80,1])", R"("a:80")", "null"}) {
    EXPECT_FALSE(device_addr_from_json(parse_json(text).value())) << text;
  }
  EXPECT_FALSE(parse_json(R"({"host":"a","host":"b","port":80})", DuplicateKeys::refuse));
}

}  // namespace
}  // namespace corvani::helix
