/*
 * Looks up hosts and compares the complete list of IPv4 addresses.
 */
#include "base/async/name_lookup.h"

#include <gmock/gmock.h>

#include "support/tasks.h"

namespace corvani {
namespace {

TEST(NameLookup, GivesTheIpv4AddressesOfAHostAndPassesOverTheRest) {
  for (const auto& [host, addresses] :
       std::vector<std::pair<std::string, std::vector<std::uint32_t>>>{
           {"127.0.0.1", {0x7F000001}},
           {"10.1.2.3", {0x0A010203}},
           {"::1", {}},
           {"no-such-unit.invalid", {}},
           {"", {}},
       }) {
    EXPECT_EQ(test::run(ipv4_addresses_of(host)), addresses) << host;
  }
}

}  // namespace
}  // namespace corvani
