#include "helix/command_error.h"

#include <gmock/gmock.h>

namespace corvani::helix {
namespace {

struct Case {
  CommandError error;
  std::string_view json;
};

TEST(CommandError, ReachesThePageAsCodeAndSentence) {
  for (
      const auto& [error, json] : std::vector<Case>{
          {CommandError::Unreachable{.connect = true},
           R"({"code":"unreachable","message":"The Vevidoz did not answer."})"},
          {CommandError::Timeout{},
           R"({"code":"timeout","message":"The Vevidoz took too long to answer."})"},
          {CommandError::Http{404},
           R"({"code":"http","message":"The Vevidoz answered with an error (HTTP 404)."})"},
          {CommandError::BadReply{},
           R"({"code":"badReply","message":"The Vevidoz sent a reply Corvani couldn't read."})"},
          {CommandError::NotAHelix{{"10.0.0.2", 8080}},
           R"({"code":"notAHelix","message":"Whatever answered at 10.0.0.2:8080 isn't a Vevidoz."})"},
          {CommandError::NotConnected{},
           R"({"code":"notConnected","message":"Not connected to a Vevidoz."})"},
          {CommandError::BadAddress{{AddressError::Kind::bad_port, "0"}},
           R"({"code":"invalid","message":"\"0\" is not a valid port"})"},
          {CommandError::Invalid{"The Helix doesn't do that."},
           R"({"code":"invalid","message":"The Helix doesn't do that."})"},
      }) {
    EXPECT_EQ(write_json(command_error_value(error)), json);
  }
}

TEST(CommandError, TellsATransportFailureWhileConnectingFromOneAfter) {
  EXPECT_TRUE(CommandError(CommandError::Timeout{.connect = true}).while_connecting());
  EXPECT_FALSE(CommandError(CommandError::Unreachable{.connect = false}).while_connecting());
  EXPECT_TRUE(CommandError(CommandError::Unreachable{}).unit_did_not_answer());
  EXPECT_FALSE(CommandError(CommandError::Http{500}).unit_did_not_answer());
  EXPECT_FALSE(CommandError(CommandError::Http{500}).while_connecting());
}

TEST(CommandError, InvalidFormatsItsSentence) {
  const UnitResult<int> refused = invalid("{} isn't something that can be played.", 5000000);
  EXPECT_EQ(to_string(refused.error()), "5000000 isn't something that can be played.");
  EXPECT_EQ(code_of(refused.error()), "invalid");
}

}  // namespace
}  // namespace corvani::helix
