#include "helix/ipv4.h"

#include <algorithm>
#include <array>

#include <boost/asio/ip/address_v4.hpp>

#include "base/text.h"

namespace corvani::helix {
namespace {

constexpr std::size_t kParts = 4;
constexpr std::uint64_t kMaxPart = 255;
constexpr unsigned kBitsPerPart = 8;

struct Subnet {
  std::uint32_t address = 0;
  int prefix_length = 0;

  bool contains(std::uint32_t other) const {
    return (other >> (32 - prefix_length)) == (address >> (32 - prefix_length));
  }
};

constexpr Subnet kLoopback{0x7F000000, 8};    // 127.0.0.0/8
constexpr Subnet kLinkLocal{0xA9FE0000, 16};  // 169.254.0.0/16
constexpr std::array kPrivate{
    Subnet{0x0A000000, 8},   // 10.0.0.0/8
    Subnet{0xAC100000, 12},  // 172.16.0.0/12
    Subnet{0xC0A80000, 16},  // 192.168.0.0/16
};

}  // namespace

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
  const auto parts = split(text, '.');
  if (parts.size() != kParts) {
    return std::nullopt;
  }
  std::uint32_t address = 0;
  for (const std::string_view part : parts) {
    const bool plain_digits =
        !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    const auto number = plain_digits ? parse_unsigned(part) : std::nullopt;
    if (!number || *number > kMaxPart || (part.size() > 1 && part.starts_with('0'))) {
      return std::nullopt;
    }
    address = address << kBitsPerPart | static_cast<std::uint32_t>(*number);
  }
  return address;
}

std::string ipv4_text(std::uint32_t address) {
  return boost::asio::ip::address_v4(address).to_string();
}

bool is_private_ipv4(std::uint32_t address) {
  return std::ranges::any_of(kPrivate,
                             [&](const Subnet& subnet) { return subnet.contains(address); });
}

bool is_link_local_ipv4(std::uint32_t address) { return kLinkLocal.contains(address); }

bool is_loopback_ipv4(std::uint32_t address) { return kLoopback.contains(address); }

}  // namespace corvani::helix
