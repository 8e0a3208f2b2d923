#include "base/async/start_task.h"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/co_spawn.hpp>

namespace corvani::detail {
namespace {

namespace asio = boost::asio;

// Asio 1.81 may wait once more after a task has ended. In a cancelled task that wait would throw,
// out of the thread that runs it.
Task<void> end_quietly(Task<void> task) {
  std::exception_ptr failure;
  try {
    co_await std::move(task);
  } catch (const boost::system::system_error& error) {
    if (error.code() != asio::error::operation_aborted) {
      failure = std::current_exception();
    }
  }
  co_await asio::this_coro::throw_if_cancelled(false);
  if (failure) {
    std::rethrow_exception(failure);
  }
}

}  // namespace

void start_task(const asio::any_io_executor& strand, Task<void> task,
                asio::cancellation_slot cancel, std::function<void(std::exception_ptr)> ended) {
  asio::co_spawn(strand, end_quietly(std::move(task)),
                 asio::bind_cancellation_slot(cancel, std::move(ended)));
}

// Awaiting any task is what makes the check.
Task<void> cancellation_point() { co_return; }

}  // namespace corvani::detail
