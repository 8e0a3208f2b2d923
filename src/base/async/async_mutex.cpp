#include "base/async/async_mutex.h"

namespace corvani {

Task<AsyncMutex::Guard> AsyncMutex::lock() {
  // The guard exists before the wait, so a cancelled waiter leaves the queue as a holder does.
  Guard guard = join_queue();
  co_await guard.get_deleter().place->wait();
  co_return guard;
}

AsyncMutex::Guard AsyncMutex::join_queue() {
  const std::lock_guard lock(mutex_);
  const auto place = queue_.emplace(queue_.end());
  queue_.front().set();
  return Guard(this, Leave{place});
}

void AsyncMutex::Leave::operator()(AsyncMutex* mutex) const {
  const std::lock_guard lock(mutex->mutex_);
  mutex->queue_.erase(place);
  if (!mutex->queue_.empty()) {
    mutex->queue_.front().set();
  }
}

}  // namespace corvani
