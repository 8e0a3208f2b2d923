#include <gmock/gmock.h>

#include "commands/unit_fixture.h"
#include "support/log_capture.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using SessionCommands = UnitCommandsTest;

TEST_F(SessionCommands, SnapshotAnswersTheSessionAndTellsOnceThatThePageIsUp) {
  const LogCapture log;
  EXPECT_EQ(answer_to(PageCall("helix_snapshot")),
            R"({"phase":"searching","device":null,"status":null,"candidates":[],"scan":null,)"
            R"("hint":null,"retryAt":null})");
  connect();
  const std::string connected = write_json(to_json(session().current_snapshot()));
  EXPECT_THAT(connected, testing::StartsWith(R"({"phase":"connected","device":{"host":)"));
  EXPECT_EQ(answer_to(PageCall("helix_snapshot")), connected);
  EXPECT_EQ(answer_to(PageCall("helix_snapshot")), connected);
  EXPECT_THAT(log.lines(), ElementsAre("[corvani_lib::commands][INFO] The interface is up."));
  EXPECT_FALSE(woken());
}

TEST_F(SessionCommands, RescanAsksTheSessionToSearchAgain) {
  EXPECT_EQ(answer_to(PageCall("helix_rescan")), "null");
  EXPECT_EQ(next_session_command(), helix::SessionCommand{});
  EXPECT_FALSE(woken());
}

TEST_F(SessionCommands, ANameMustBeExactlyACommandsName) {
  for (const std::string name :
       {"Helix_snapshot", "helix_snapshot ", "helix_snap", "helix-rescan"}) {
    PageCall call(name);
    EXPECT_FALSE(dispatch(call)) << name;
    EXPECT_THAT(call.answers(), IsEmpty());
  }
}

}  // namespace
}  // namespace corvani::test
