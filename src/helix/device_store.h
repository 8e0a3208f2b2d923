#pragma once

#include <optional>

#include "base/files.h"
#include "helix/address.h"

namespace corvani::helix {

// The unit connected to last, kept in "device.json" so that the next run can try it before any
// search of the network.
class DeviceStore {
 public:
  explicit DeviceStore(Path file) : file_(std::move(file)) {}

  // None when the file is missing or holds no valid address. Never logs.
  std::optional<DeviceAddr> load() const;

  // A failure is logged and costs only the next run its head start.
  void save(const DeviceAddr& address) const;

  const Path& file() const { return file_; }

 private:
  Path file_;
};

}  // namespace corvani::helix
