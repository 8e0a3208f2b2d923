#pragma once

#include <exception>
#include <functional>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/cancellation_signal.hpp>

#include "base/async/task.h"

namespace corvani::detail {

// Starts a task on the strand that the caller is running on. `ended` is called later, on that
// strand, with whatever the task threw; being cancelled through `cancel` does not count.
void start_task(const boost::asio::any_io_executor& strand, Task<void> task,
                boost::asio::cancellation_slot cancel,
                std::function<void(std::exception_ptr)> ended);

// Unwinds the task if it has been cancelled, for waits that end quietly in that case.
Task<void> cancellation_point();

}  // namespace corvani::detail
