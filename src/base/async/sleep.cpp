#include "base/async/sleep.h"

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "base/async/start_task.h"

namespace corvani {

namespace asio = boost::asio;

Task<void> sleep_until(Clock::time_point deadline) {
  if (deadline <= Clock::now()) {
    co_return;
  }
  asio::steady_timer timer(co_await asio::this_coro::executor, deadline);
  boost::system::error_code ignored;
  co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
  co_await detail::cancellation_point();
}

}  // namespace corvani
