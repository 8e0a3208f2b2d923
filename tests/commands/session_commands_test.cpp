/*
 * Checks the commands that read or steer the session, and the order in which a call can fail: an
 * unknown name first, then an unreadable argument, then a missing unit. Calls go through the
 * fixture's dispatcher and their answers are compared as text. The tests then look for side
 * effects that must be absent, namely requests at the simulated unit and a wake of the session.
 */
#include <cstdlib>

#include <gmock/gmock.h>

#include "commands/unit_fixture.h"
#include "support/log_capture.h"

namespace corvani::test {
namespace {

using testing::IsEmpty;

using SessionCommands = UnitCommandsTest;

constexpr std::string_view kNotConnected =
    R"(failure:{"code":"notConnected","message":"Not connected to a Vevidoz."})";

TEST_F(SessionCommands, SnapshotAnswersTheSessionAsItStands) {
  EXPECT_EQ(answer_to(PageCall("helix_snapshot")),
            R"({"phase":"searching","device":null,"status":null,"candidates":[],"scan":null,)"
            R"("hint":null,"retryAt":null})");
  connect();
  // The device part holds the simulated unit's address, so the expected text is taken from the
  // session itself. The check of its beginning shows that it really tells of a connection.
  const std::string connected = write_json(to_json(session().current_snapshot()));
  EXPECT_THAT(connected, testing::StartsWith(R"({"phase":"connected","device":{"host":)"));
  EXPECT_EQ(answer_to(PageCall("helix_snapshot")), connected);
  EXPECT_FALSE(woken());
}

TEST_F(SessionCommands, TheFirstSnapshotOfTheRunTellsThatThePageIsUp) {
  // The flag belongs to the process, so this looks at it in a process of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the test program afresh for this block, so snapshots taken by
  // other tests can't have used up the flag. Three calls must log exactly one line, and the child
  // reports the result by its exit code, leaving at once without running destructors.
  EXPECT_EXIT(
      {
        const LogCapture log;
        for (int call = 0; call < 3; ++call) {
          answer_to(PageCall("helix_snapshot"));
        }
        const std::vector<std::string> once{"[corvani_lib::commands][INFO] The interface is up."};
        std::_Exit(log.lines() == once ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(SessionCommands, RescanAsksTheSessionToSearchAgain) {
  EXPECT_EQ(answer_to(PageCall("helix_rescan")), "null");
  // A rescan travels through the session's command queue, not through the wake flag, which stays
  // down.
  EXPECT_EQ(next_session_command(), helix::SessionCommand{});
  EXPECT_FALSE(woken());
}

TEST_F(SessionCommands, AUnitCommandWithoutAUnitSendsNothingAndLeavesTheSessionAsleep) {
  // The unit runs but the session isn't told of it. Without a running unit, the empty list of
  // targets at the end would prove nothing.
  start_unit();
  session().set_searching(false);
  // The arguments are all readable, so the missing unit is the only ground for refusal.
  for (const auto& [command, arguments] : std::vector<std::pair<std::string, std::string>>{
           {"helix_hello", "{}"},
           {"helix_press", R"({"key": "play"})"},
           {"helix_set_volume", R"({"volume": 20})"},
           {"helix_pick_zone", R"({"zone": "Kitchen"})"},
           {"helix_settings", "{}"},
           {"helix_set_setting", R"({"key": "bass", "value": 2})"},
           {"helix_tracks", "{}"},
           {"helix_play_track", R"({"index": 0})"},
           {"helix_set_snippet", R"({"seconds": 3})"},
       }) {
    EXPECT_EQ(answer_to(PageCall(command, arguments)), kNotConnected) << command;
    EXPECT_FALSE(woken()) << command;
  }
  EXPECT_THAT(targets(), IsEmpty());
}

TEST_F(SessionCommands, AnArgumentThatCannotBeReadComesBeforeTheMissingUnit) {
  // Both faults are present here, a volume of 300 and no unit, and the answer names the volume.
  EXPECT_EQ(
      answer_to(PageCall("helix_set_volume", R"({"volume": 300})")),
      R"(failure:"invalid args `volume` for command `helix_set_volume`: expected an integer from 0 to 255, found 300")");
  connect();
  // A number outside the range or with a fraction is refused, neither clamped nor rounded: 2.5
  // doesn't become 2.
  for (const auto& [arguments, reason] : std::vector<std::pair<std::string, std::string>>{
           {R"({"volume": 300})", "expected an integer from 0 to 255, found 300"},
           {R"({"volume": -1})", "expected an integer from 0 to 255, found -1"},
           {R"({"volume": 2.5})", "expected an integer from 0 to 255, found 2.5"},
           {R"({})", "command helix_set_volume missing required key volume"},
       }) {
    EXPECT_EQ(answer_to(PageCall("helix_set_volume", arguments)),
              "failure:\"invalid args `volume` for command `helix_set_volume`: " + reason + "\"");
  }
  EXPECT_EQ(
      answer_to(PageCall("helix_press", R"({"key": "stop"})")),
      R"(failure:"invalid args `key` for command `helix_press`: unknown variant `stop`, expected one of `play`, `next`, `back`, `eject`")");
  // A call whose payload is raw bytes has no keys to look up, and it gets a message of its own,
  // different from that for a missing key.
  EXPECT_EQ(
      answer_to(PageCall::with_bytes("helix_pick_zone")),
      R"(failure:"invalid args `zone` for command `helix_pick_zone`: command helix_pick_zone expected a value for key zone but the IPC call used a bytes payload")");
  EXPECT_FALSE(woken());
  EXPECT_THAT(targets(), IsEmpty());
}

TEST_F(SessionCommands, ANameMustBeExactlyACommandsName) {
  for (const std::string name :
       {"Helix_snapshot", "helix_snapshot ", "helix_snap", "helix-rescan"}) {
    PageCall call(name);
    // False means that the table has no such command, and the call is then left unanswered. That
    // is why answer_to, which expects a dispatched call, can't be used here.
    EXPECT_FALSE(dispatch(call)) << name;
    EXPECT_THAT(call.answers(), IsEmpty());
  }
}

}  // namespace
}  // namespace corvani::test
