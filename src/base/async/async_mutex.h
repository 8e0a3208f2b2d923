#pragma once

#include <list>
#include <memory>
#include <mutex>

#include "base/async/event.h"

namespace corvani {

// A lock that may be held across waits. Waiters get it in the order in which they asked.
class AsyncMutex {
  using Queue = std::list<Event>;

  struct Leave {
    Queue::iterator place;
    void operator()(AsyncMutex* mutex) const;
  };

 public:
  // Holds the lock until it is destroyed or reset.
  using Guard = std::unique_ptr<AsyncMutex, Leave>;

  Task<Guard> lock();

 private:
  Guard join_queue();

  std::mutex mutex_;
  Queue queue_;  // The first in the queue holds the lock, and its event is set.
};

}  // namespace corvani
