#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "base/async/event.h"

namespace corvani {

// An unbounded queue with any number of senders and one receiver.
//
// In a race, wait for `readable` and `receive` only once it has won; a wait that loses then
// swallows nothing.
template <class T>
class Channel {
 public:
  // Never waits. A closed channel drops the message.
  void send(T message) {
    const std::lock_guard lock(mutex_);
    if (!closed_) {
      messages_.push_back(std::move(message));
      readable_.set();
    }
  }

  void close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    readable_.set();
  }

  // Ends when `receive` would not have to wait.
  Task<void> readable() { return readable_.wait(); }

  // Gives the oldest message, or nothing when the channel is closed and empty.
  Task<std::optional<T>> receive() {
    co_await readable();
    co_return take();
  }

 private:
  std::optional<T> take() {
    const std::lock_guard lock(mutex_);
    if (messages_.empty()) {
      return std::nullopt;
    }
    std::optional<T> message(std::in_place, std::move(messages_.front()));
    messages_.pop_front();
    if (messages_.empty() && !closed_) {
      readable_.reset();
    }
    return message;
  }

  std::mutex mutex_;
  std::deque<T> messages_;
  bool closed_ = false;
  Event readable_;
};

}  // namespace corvani
