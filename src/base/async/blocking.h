#pragma once

#include <functional>
#include <optional>
#include <type_traits>

#include "base/async/task.h"

namespace corvani {

namespace detail {
Task<void> run_on_blocking_pool(std::function<void()> work);
}

// Runs work that waits on the disk off the runtime's threads, and gives its result. A cancelled
// task waits for the work all the same, so the work may refer to the task's variables.
template <class Work>
Task<std::invoke_result_t<Work>> run_blocking(Work work) {
  std::optional<std::invoke_result_t<Work>> result;
  std::function<void()> keep_result = [&] { result.emplace(work()); };
  co_await detail::run_on_blocking_pool(std::move(keep_result));
  co_return *std::move(result);
}

}  // namespace corvani
