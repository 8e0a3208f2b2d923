#pragma once

#include <functional>
#include <future>
#include <thread>

#include "base/async/runtime.h"

namespace corvani::test {

template <class T>
Task<void> fulfil(std::promise<T> promise, Task<T> task) {
  if constexpr (std::is_void_v<T>) {
    co_await std::move(task);
    promise.set_value();
  } else {
    promise.set_value(co_await std::move(task));
  }
}

// Starts a task; its result can be collected later.
template <class T>
std::future<T> start(Runtime& runtime, Task<T> task) {
  std::promise<T> promise;
  auto result = promise.get_future();
  runtime.spawn(fulfil(std::move(promise), std::move(task)));
  return result;
}

// Runs a task to its end.
template <class T>
T run(Task<T> task) {
  Runtime runtime;
  return start(runtime, std::move(task)).get();
}

// Waits for something that another thread brings about. The limit only ends a failing test.
[[nodiscard]] inline bool eventually(const std::function<bool()>& holds) {
  const auto limit = Clock::now() + 30s;
  while (!holds()) {
    if (Clock::now() > limit) {
      return false;
    }
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

}  // namespace corvani::test
