#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "base/guarded.h"
#include "helix/address.h"

namespace corvani::helix {

// What Corvani has learnt about each unit that it met. The lock is held for one look-up or one
// change, never across a request; entries are never removed.
template <class T>
class AddressMap {
 public:
  // None when nothing was recorded for the address.
  std::optional<T> get(const DeviceAddr& address) const {
    return entries_.with([&](const Entries& entries) -> std::optional<T> {
      const auto entry = find(entries, address);
      return entry == entries.end() ? std::nullopt : std::optional<T>(entry->second);
    });
  }

  // Calls `look` under the lock with the address's entry, or with null when there is none, and
  // gives what it returns.
  template <class Look>
  auto inspect(const DeviceAddr& address, Look&& look) const {
    return entries_.with([&](const Entries& entries) {
      const auto entry = find(entries, address);
      return std::forward<Look>(look)(entry == entries.end() ? nullptr : &entry->second);
    });
  }

  void set(const DeviceAddr& address, T value) {
    update(address, [&](T& entry) { entry = std::move(value); });
  }

  // Calls `change` under the lock with the address's entry, which starts as `T{}`, and gives what
  // it returns.
  template <class Change>
  auto update(const DeviceAddr& address, Change&& change) {
    return entries_.with([&](Entries& entries) {
      auto entry = find(entries, address);
      if (entry == entries.end()) {
        entry = entries.insert(entries.end(), {address, T{}});
      }
      return std::forward<Change>(change)(entry->second);
    });
  }

 private:
  using Entries = std::vector<std::pair<DeviceAddr, T>>;

  template <class Container>
  static auto find(Container& entries, const DeviceAddr& address) {
    return std::ranges::find(entries, address, &Entries::value_type::first);
  }

  Guarded<Entries> entries_;
};

}  // namespace corvani::helix
