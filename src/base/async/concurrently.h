#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <vector>

#include "base/async/task.h"

// Running several tasks at once. They take turns on the caller's strand, so they may share the
// caller's variables without locks, and none of them outlives the call.
namespace corvani {

// Gives the index of the task that ends first, after the others have been cancelled and have
// unwound. The tasks start from a random one, so that none always wins a tie.
Task<std::size_t> first_of(std::vector<Task<void>> tasks);

Task<std::size_t> first_of(std::same_as<Task<void>> auto... task) {
  std::vector<Task<void>> tasks;
  (tasks.push_back(std::move(task)), ...);
  return first_of(std::move(tasks));
}

// Starts the tasks in order and ends when all have ended.
Task<void> all_of(std::vector<Task<void>> tasks);

// Lets a task that has a result take part in the above.
template <class T>
Task<void> into(std::optional<T>& result, Task<T> task) {
  result.emplace(co_await std::move(task));
}

}  // namespace corvani
