#pragma once

#include "base/async/event.h"

namespace corvani {

// A wake-up for one waiter that keeps at most one permit.
//
// Waiting and taking are separate steps, so that a wait that loses a race swallows nothing: race
// `pending`, and `take` when it has won.
class Notification {
 public:
  void notify_one() { permit_.set(); }

  Task<void> pending() { return permit_.wait(); }

  // Uses the permit up and says whether there was one.
  bool take() { return permit_.reset(); }

 private:
  Event permit_;
};

}  // namespace corvani
