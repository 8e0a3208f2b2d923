#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace corvani::commands {

// The objects that commands share with the rest of the application, one of each type: the
// session, the places last saved to, the history, ... Start-up puts them in before the page can
// call anything; a test puts in its own.
class SharedState {
 public:
  // Replaces an earlier object of the same type.
  template <class T>
  void put(std::shared_ptr<T> object) {
    const std::lock_guard lock(mutex_);
    std::erase_if(objects_, [](const Entry& entry) { return entry.first == typeid(T); });
    objects_.emplace_back(typeid(T), std::move(object));
  }

  // Null when no object of that type was put in.
  template <class T>
  std::shared_ptr<T> find() const {
    const std::lock_guard lock(mutex_);
    const auto entry = std::ranges::find(objects_, std::type_index(typeid(T)), &Entry::first);
    return entry == objects_.end() ? nullptr : std::static_pointer_cast<T>(entry->second);
  }

 private:
  using Entry = std::pair<std::type_index, std::shared_ptr<void>>;

  mutable std::mutex mutex_;
  std::vector<Entry> objects_;
};

}  // namespace corvani::commands
