#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "base/async/runtime.h"
#include "commands/command.h"
#include "commands/invocation.h"
#include "commands/page_call.h"
#include "commands/shared_state.h"
#include "helix/session/shared.h"
#include "sim/sim.h"
#include "support/temp_folder.h"

namespace corvani::test {

// The unit commands as the page reaches them, with a session and a simulated unit on loopback.
class UnitCommandsTest : public testing::Test {
 public:
  UnitCommandsTest();
  ~UnitCommandsTest() override;

  // Starts a unit and connects the session to it, its family known as a probe would have found it.
  sim::Unit& connect(sim::Options options = {});
  // Starts a unit that the session knows nothing of.
  sim::Unit& start_unit(sim::Options options = {});

  helix::SessionShared& session() { return *task_.shared; }
  helix::DeviceAddr address() const;
  sim::Unit& unit() { return *unit_; }

  // Through the unit commands, or another table.
  bool dispatch(PageCall& call, const commands::CommandTable* table = nullptr);
  // Dispatches, waits for the answer and checks that it is the only one.
  std::string answer_to(PageCall call, const commands::CommandTable* table = nullptr);

  // The targets that the unit received since the session connected, the time stamp of B-series
  // requests written as "&time=…".
  std::vector<std::string> targets() const;

  // Whether a command woke the session since it was last asked.
  bool woken() { return session().wake().take(); }

  // The oldest command that the session was sent.
  std::optional<helix::SessionCommand> next_session_command();

  TempFolder folder_;
  helix::SessionTask task_;
  std::shared_ptr<commands::SharedState> state_ = std::make_shared<commands::SharedState>();
  std::unique_ptr<sim::Unit> unit_;
  Runtime runtime_;  // Last, so that no task outlives what it uses.
};

}  // namespace corvani::test
