#include "base/async/event.h"

#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "base/async/start_task.h"
#include "base/scope_exit.h"

namespace corvani {

namespace asio = boost::asio;

// A timer that never expires is Asio's simplest wait that both we and a cancellation can end.
struct Event::Waiter {
  explicit Waiter(const asio::any_io_executor& strand) : timer(strand, Clock::time_point::max()) {}
  asio::steady_timer timer;
};

void Event::set() {
  // Posting under the lock keeps the waiter, and with it its runtime, from going away meanwhile.
  const std::lock_guard lock(mutex_);
  if (std::exchange(set_, true)) {
    return;
  }
  for (const auto& waiter : waiters_) {
    asio::post(waiter->timer.get_executor(), [waiter] { waiter->timer.cancel(); });
  }
}

bool Event::reset() {
  const std::lock_guard lock(mutex_);
  return std::exchange(set_, false);
}

Task<void> Event::wait() {
  const auto strand = co_await asio::this_coro::executor;
  std::unique_lock lock(mutex_);
  if (set_) {
    co_return;
  }
  const auto waiter = std::make_shared<Waiter>(strand);
  const auto place = waiters_.insert(waiters_.end(), waiter);
  lock.unlock();

  const ScopeExit leave([&] {
    const std::lock_guard leaving(mutex_);
    waiters_.erase(place);
  });
  boost::system::error_code ignored;
  co_await waiter->timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
  co_await detail::cancellation_point();
}

}  // namespace corvani
