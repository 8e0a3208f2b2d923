#pragma once

#include <cstdint>
#include <vector>

namespace corvani::os {

// One IPv4 address of a network adapter.
struct AdapterAddress {
  std::uint32_t address = 0;  // 192.168.1.23 is 0xC0A80117.
  std::uint8_t prefix_length = 0;
  bool up = false;
  bool point_to_point = false;  // A tunnel or PPP.

  bool operator==(const AdapterAddress&) const = default;
};

// In the system's order; empty when the list cannot be read.
std::vector<AdapterAddress> adapter_addresses();

}  // namespace corvani::os
