#pragma once

#include <memory>

#include "base/async/task.h"

namespace corvani {

// The threads that run tasks. Each spawned task has a strand of its own, which it shares with
// whatever it runs through `first_of` and `all_of`.
class Runtime {
 public:
  Runtime();
  ~Runtime();

  // Starts a task that nobody waits for. May be called from any thread; does nothing after
  // `shutdown`.
  void spawn(Task<void> task);

  // Cancels every task and returns when all have unwound. Call it before destroying what tasks use.
  void shutdown();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace corvani
