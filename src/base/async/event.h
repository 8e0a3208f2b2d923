#pragma once

#include <list>
#include <memory>
#include <mutex>

#include "base/async/task.h"

namespace corvani {

// A flag that tasks can wait for and any thread can set. The other waits are built on it.
class Event {
 public:
  void set();

  // Clears the flag and says whether it was set.
  bool reset();

  // Ends once the flag is set, and leaves it set.
  Task<void> wait();

 private:
  struct Waiter;

  std::mutex mutex_;
  bool set_ = false;
  std::list<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace corvani
