#pragma once

#include <mutex>
#include <utility>

namespace corvani {

// A value that can be reached only under its lock. Never wait for anything while holding it.
template <class T>
class Guarded {
 public:
  explicit Guarded(T value = {}) : value_(std::move(value)) {}

  // Calls `use` with the value under the lock and gives a copy of what it returns.
  auto with(auto&& use) {
    const std::lock_guard lock(mutex_);
    return use(value_);
  }
  auto with(auto&& use) const {
    const std::lock_guard lock(mutex_);
    return use(value_);
  }

  T get() const {
    return with([](const T& value) { return value; });
  }

  // Gives the old value, which is therefore destroyed outside the lock.
  T exchange(T next) {
    return with([&](T& value) { return std::exchange(value, std::move(next)); });
  }

 private:
  mutable std::mutex mutex_;
  T value_;
};

}  // namespace corvani
