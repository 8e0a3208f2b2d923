#pragma once

#include <memory>
#include <string>

#include "base/async/runtime.h"
#include "commands/page_call.h"
#include "commands/shared_state.h"
#include "helix/session/shared.h"
#include "support/temp_folder.h"

namespace corvani::test {

// The core as the window runs it: the session's task with its searches and polls, and the unit
// commands reached through the dispatcher, with timings short enough for long runs.
class Rig {
 public:
  Rig();
  ~Rig();
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // Hands the call to the dispatcher; it is answered later.
  void dispatch(PageCall& call);
  // Dispatches, and gives the answer as `shown` writes it.
  std::string answer_to(PageCall call);

  // Whether the session is connected to that unit within 30 s.
  bool connected_to(const helix::DeviceAddr& address) const;

  helix::SessionShared& session() { return *session_; }
  commands::SharedState& state() { return *state_; }

 private:
  TempFolder folder_;
  std::shared_ptr<helix::SessionShared> session_;
  std::shared_ptr<commands::SharedState> state_ = std::make_shared<commands::SharedState>();
  Runtime runtime_;  // Last, so that no task outlives what it uses.
};

}  // namespace corvani::test
