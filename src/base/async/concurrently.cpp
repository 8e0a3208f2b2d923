/*
 * Runs tasks on the caller's strand and returns only after the last has ended, either letting all
 * finish or cancelling the rest once one ends. The tasks report to shared counters in one frame,
 * and the last to end wakes the caller by cancelling a timer that never expires. An exception
 * cancels the others in both modes and is rethrown at the end.
 */
#include "base/async/concurrently.h"

#include <random>

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "base/async/start_task.h"

namespace corvani {
namespace {

namespace asio = boost::asio;

enum class Until { first_ends, all_end };

std::size_t random_below(std::size_t count) {
  thread_local std::minstd_rand generator(std::random_device{}());
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

Task<std::size_t> run_tasks(std::vector<Task<void>> tasks, Until until) {
  const auto strand = co_await asio::this_coro::executor;
  const auto caller = co_await asio::this_coro::cancellation_state;
  const std::size_t count = tasks.size();
  std::vector<asio::cancellation_signal> cancels(count);
  std::vector<bool> running(count, true);
  std::size_t left = count;
  std::optional<std::size_t> first;
  std::exception_ptr failure;
  asio::steady_timer all_ended(strand, Clock::time_point::max());

  const auto cancel_the_rest = [&] {
    for (std::size_t i = 0; i < count; ++i) {
      if (running[i]) {
        cancels[i].emit(asio::cancellation_type::terminal);
      }
    }
  };
  const auto on_ended = [&](std::size_t index, const std::exception_ptr& thrown) {
    running[index] = false;
    // Keeps the first exception; those that cancelled tasks throw later are dropped.
    failure = failure ? failure : thrown;
    if (thrown || (until == Until::first_ends && !first)) {
      first = index;
      cancel_the_rest();
    }
    if (--left == 0) {
      all_ended.cancel();
    }
  };

  const std::size_t start = until == Until::first_ends ? random_below(count) : 0;
  for (std::size_t i = 0; i < count; ++i) {
    // With three tasks and a start of 2 the order is 2, 0, 1. The index reported is still the
    // caller's position.
    const std::size_t index = (start + i) % count;
    detail::start_task(strand, std::move(tasks[index]), cancels[index].slot(),
                       std::bind_front(on_ended, index));
  }

  // The tasks refer to this frame, so a cancelled caller still has to see them out.
  co_await asio::this_coro::throw_if_cancelled(false);
  // The wait also ends when the caller is cancelled. The tasks are then cancelled and the loop
  // waits again until `left` is 0.
  while (left > 0) {
    boost::system::error_code ignored;
    co_await all_ended.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    if (caller.cancelled() != asio::cancellation_type::none) {
      cancel_the_rest();
    }
  }
  co_await asio::this_coro::throw_if_cancelled(true);

  if (failure) {
    std::rethrow_exception(failure);
  }
  co_await detail::cancellation_point();
  // When all were to end, `first` is empty and all_of ignores the 0.
  co_return first.value_or(0);
}

}  // namespace

Task<std::size_t> first_of(std::vector<Task<void>> tasks) {
  return run_tasks(std::move(tasks), Until::first_ends);
}

Task<void> all_of(std::vector<Task<void>> tasks) {
  co_await run_tasks(std::move(tasks), Until::all_end);
}

}  // namespace corvani
