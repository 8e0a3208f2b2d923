/*
 * Checks how a command that takes a Unit gets it, using a small table of its own in place of the
 * real commands. Both commands answer with the address they were handed, which shows what unit
 * they got. One of them is declared to wake the session and the other isn't, so the wake flag
 * shows whether that declaration is honoured, and that a call which fails before its body wakes
 * nothing.
 */
#include <gmock/gmock.h>

#include "commands/unit.h"
#include "commands/unit_fixture.h"

namespace corvani::test {
namespace {

using commands::command;
using commands::Runs;
using commands::Unit;
using commands::Wakes;

// Stands for a command that acts on the unit: it names the unit, or fails as it is told.
Task<helix::UnitResult<std::string>> act(Unit unit, bool fail) {
  // Lets a test fail the command from within its body, after the unit has been handed over.
  if (fail) {
    co_return helix::invalid("Corvani can't do that on this Vevidoz yet.");
  }
  co_return to_string(unit.address);
}

Task<helix::UnitResult<std::string>> look(Unit unit) { co_return to_string(unit.address); }

const commands::CommandTable& acting() {
  // Only "fail" is read from the page's arguments; kUnit is filled from the session.
  static const commands::CommandTable table{
      command<Runs::task, Wakes::yes>("act", act, commands::kUnit, commands::arg<bool>("fail")),
      command<Runs::task>("look", look, commands::kUnit),
  };
  return table;
}

using UnitParameter = UnitCommandsTest;

TEST_F(UnitParameter, ACommandGetsTheConnectedUnitAndWakesTheSessionWhateverItsOutcome) {
  connect();
  EXPECT_EQ(answer_to(PageCall("act", R"({"fail": false})"), &acting()),
            fmt::format(R"("{}")", unit().host()));
  // Asking also clears the flag, so the next check can only be met by a new wake, here from the
  // call that fails.
  EXPECT_TRUE(woken());
  EXPECT_EQ(answer_to(PageCall("act", R"({"fail": true})"), &acting()),
            R"(failure:{"code":"invalid","message":"Corvani can't do that on this Vevidoz yet."})");
  EXPECT_TRUE(woken());
  EXPECT_EQ(answer_to(PageCall("look"), &acting()), fmt::format(R"("{}")", unit().host()));
  EXPECT_FALSE(woken());
}

TEST_F(UnitParameter, WhileTheSessionLooksForTheLostUnitCommandsStillGoToIt) {
  connect();
  // The session now searches, yet it keeps the address of the unit it had, and commands go on
  // using it.
  session().set_searching(true);
  EXPECT_EQ(answer_to(PageCall("look"), &acting()), fmt::format(R"("{}")", unit().host()));
}

TEST_F(UnitParameter, WithoutAUnitTheCallFailsBeforeItsBodyAndTheSessionSleepsOn) {
  // Neither an idle nor a searching session has a unit here. The command is the one that would
  // wake the session, so a flag that stays down shows that its body was never reached.
  for (const bool reconnecting : {false, true}) {
    session().set_searching(reconnecting);
    EXPECT_EQ(answer_to(PageCall("act", R"({"fail": false})"), &acting()),
              R"(failure:{"code":"notConnected","message":"Not connected to a Vevidoz."})");
    EXPECT_FALSE(woken());
  }
}

TEST_F(UnitParameter, AnArgumentThatCannotBeReadComesFirstAndWakesNothing) {
  EXPECT_EQ(answer_to(PageCall("act", R"({"fail": 1})"), &acting()),
            R"(failure:"invalid args `fail` for command `act`: expected true or false, found 1")");
  // With the unit there, a missing argument still stops the call before the wake.
  connect();
  EXPECT_EQ(
      answer_to(PageCall("act"), &acting()),
      R"(failure:"invalid args `fail` for command `act`: command act missing required key fail")");
  EXPECT_FALSE(woken());
}

TEST_F(UnitParameter, ACommandWithoutItsSessionSaysSo) {
  // The state is handed over at each dispatch, so swapping it for an empty one is enough to take
  // the session away.
  state_ = std::make_shared<commands::SharedState>();
  EXPECT_EQ(answer_to(PageCall("look"), &acting()),
            R"(failure:"command look needs `session`, which is not set up")");
}

}  // namespace
}  // namespace corvani::test
