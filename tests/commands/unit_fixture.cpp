/*
 * Builds the surroundings of the command tests: a session's shared half placed in the commands'
 * state, a simulated unit, and a runtime for the commands. No session loop is started; the tests
 * set the session's state themselves and read the commands sent to it from the queue. A test calls
 * start_unit or connect first if it needs a unit, then dispatches calls and inspects answers,
 * targets and wakes.
 */
#include "commands/unit_fixture.h"

#include <regex>

#include "commands/dispatcher.h"
#include "commands/table.h"
#include "support/tasks.h"

namespace corvani::test {
namespace {

helix::SessionTimings short_timings() {
  auto timings = helix::session_timing_defaults();
  timings.search.hello = {.round = 400ms, .second_greeting = 100ms, .after_answer = 100ms};
  return timings;
}

}  // namespace

UnitCommandsTest::UnitCommandsTest()
    : task_(helix::SessionShared::create({
          .timings = short_timings(),
          .store = helix::DeviceStore(folder_ / "device.json"),
          .listener = [](const helix::SessionSnapshot&) {},
      })) {
  state_->put(task_.shared);
}

// Stops the runtime while the fixture's members, which its tasks may use, are all still there.
UnitCommandsTest::~UnitCommandsTest() { runtime_.shutdown(); }

sim::Unit& UnitCommandsTest::start_unit(sim::Options options) {
  // A second call replaces the earlier unit, along with its record of targets. References to the
  // old one are then dangling.
  unit_ = std::make_unique<sim::Unit>(std::move(options));
  if (const auto started = unit_->start(); !started) {
    ADD_FAILURE() << started.error();
  }
  return *unit_;
}

sim::Unit& UnitCommandsTest::connect(sim::Options options) {
  // The family and the endpoint are read before options is moved into start_unit.
  const bool b_series = sim::is_b_series(options.family);
  const std::string endpoint = options.cgi;
  start_unit(std::move(options));
  // A B-series unit is reached through its CGI endpoint, so the client learns it before the
  // session counts as connected.
  if (b_series) {
    session().client().cgi.set(address(), endpoint);
  }
  session().set_connected(
      {.family = b_series ? helix::DeviceFamily::b_series : helix::DeviceFamily::helix,
       .raw = JsonObject()},
      address());
  return *unit_;
}

// Needs a unit: unit_ is null until start_unit or connect has run.
helix::DeviceAddr UnitCommandsTest::address() const { return {unit_->address(), unit_->port()}; }

bool UnitCommandsTest::dispatch(PageCall& call, const commands::CommandTable* table) {
  return commands::dispatch_invoke(table ? *table : commands::unit_commands(), {&runtime_, state_},
                                   call.take());
}

std::string UnitCommandsTest::answer_to(PageCall call, const commands::CommandTable* table) {
  EXPECT_TRUE(dispatch(call, table));
  const auto answer = call.answer();
  // One answer if the wait brought one, none if it didn't; a second answer to the same call fails
  // the test.
  EXPECT_EQ(call.answers().size(), answer ? 1U : 0U);
  return shown(answer);
}

std::vector<std::string> UnitCommandsTest::targets() const {
  // The time stamp differs from run to run, so "?status&time=1712" is compared as
  // "?status&time=…".
  static const std::regex kTime("&time=[0-9]+");
  std::vector<std::string> targets;
  if (unit_) {
    for (const auto& target : unit_->targets()) {
      targets.push_back(std::regex_replace(target, kTime, "&time=…"));
    }
  }
  return targets;
}

std::optional<helix::SessionCommand> UnitCommandsTest::next_session_command() {
  return run(task_.commands.receive());
}

}  // namespace corvani::test
