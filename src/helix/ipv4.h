#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvani::helix {

// Four decimal parts of 0 to 255 without leading zeros; 192.168.1.23 is 0xC0A80117.
std::optional<std::uint32_t> parse_ipv4(std::string_view text);

}  // namespace corvani::helix
