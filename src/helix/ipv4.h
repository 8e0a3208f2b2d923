#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvani::helix {

// Four decimal parts of 0 to 255 without leading zeros; 192.168.1.23 is 0xC0A80117.
std::optional<std::uint32_t> parse_ipv4(std::string_view text);

// The dotted decimal form, "192.168.1.23".
std::string ipv4_text(std::uint32_t address);

// 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16, where homes and offices number their machines.
bool is_private_ipv4(std::uint32_t address);

// 169.254.0.0/16, which a machine gives itself when nothing on the network hands out addresses.
bool is_link_local_ipv4(std::uint32_t address);

// 127.0.0.0/8, the machine itself.
bool is_loopback_ipv4(std::uint32_t address);

}  // namespace corvani::helix
