/*
 * Decides whether an IP address, a URL or a redirect target lies on the public Internet. Address
 * text is parsed and compared with tables of special ranges, and IPv6 forms that carry an IPv4
 * address go to the IPv4 table. The URL check lets host names through unresolved, so a client also
 * needs `is_public_ip` as its filter when it connects.
 */
#include "commands/web_images/public_address.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include <boost/asio/ip/address.hpp>

namespace corvani::commands {
namespace {

namespace ip = boost::asio::ip;

constexpr std::size_t kMostRedirects = 4;

// `first` must have zeros in all bits after the prefix, or `in_range` can't match it. `prefix`
// runs from 1 to 32, since 0 would shift a 32-bit value by 32, which is undefined.
struct Ipv4Range {
  std::uint32_t first;
  int prefix;
};

constexpr std::uint32_t ipv4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return (a << 24) | (b << 16) | (c << 8) | d;
}

constexpr std::array<Ipv4Range, 14> kNotPublicIpv4{{
    {ipv4(0, 0, 0, 0), 8},        // this network
    {ipv4(10, 0, 0, 0), 8},       // private
    {ipv4(100, 64, 0, 0), 10},    // shared address space
    {ipv4(127, 0, 0, 0), 8},      // loopback
    {ipv4(169, 254, 0, 0), 16},   // link-local
    {ipv4(172, 16, 0, 0), 12},    // private
    {ipv4(192, 0, 0, 0), 24},     // protocol assignments
    {ipv4(192, 0, 2, 0), 24},     // documentation
    {ipv4(192, 168, 0, 0), 16},   // private
    {ipv4(198, 18, 0, 0), 15},    // benchmarking
    {ipv4(198, 51, 100, 0), 24},  // documentation
    {ipv4(203, 0, 113, 0), 24},   // documentation
    {ipv4(224, 0, 0, 0), 4},      // multicast
    {ipv4(240, 0, 0, 0), 4},      // reserved, and the broadcast address
}};

bool in_range(std::uint32_t address, const Ipv4Range& range) {
  const std::uint32_t mask = ~std::uint32_t{0} << (32 - range.prefix);
  return (address & mask) == range.first;
}

bool is_public_ipv4(std::uint32_t address) {
  return std::ranges::none_of(kNotPublicIpv4,
                              [&](const Ipv4Range& range) { return in_range(address, range); });
}

using Ipv6Bytes = ip::address_v6::bytes_type;

// Whether the first `bits` bits of the address are those of `prefix`.
bool starts_with_bits(const Ipv6Bytes& address, const Ipv6Bytes& prefix, int bits) {
  for (std::size_t byte = 0; bits > 0; ++byte, bits -= 8) {
    // Whole bytes compare under 0xFF, a last partial one under its upper bits. With 7 bits the
    // mask is 0xFE, so fd00:: matches fc00::.
    const auto mask = static_cast<unsigned char>(bits >= 8 ? 0xFF : 0xFF << (8 - bits));
    if ((address.at(byte) & mask) != (prefix.at(byte) & mask)) {
      return false;
    }
  }
  return true;
}

// Throws on text that isn't an IPv6 address, so it is meant for the literals here and not for
// input.
Ipv6Bytes ipv6(std::string_view text) { return ip::make_address_v6(text).to_bytes(); }

std::uint32_t last_32_bits(const Ipv6Bytes& address) {
  return ipv4(address[12], address[13], address[14], address[15]);
}

bool is_public_ipv6(const ip::address_v6& address) {
  const Ipv6Bytes bytes = address.to_bytes();
  // An IPv4 address mapped into IPv6, or translated by a NAT64 gateway, reaches that IPv4 address.
  if (starts_with_bits(bytes, ipv6("::ffff:0:0"), 96) ||
      starts_with_bits(bytes, ipv6("64:ff9b::"), 96)) {
    return is_public_ipv4(last_32_bits(bytes));
  }
  static const std::array<std::pair<Ipv6Bytes, int>, 5> kNotPublic{{
      {ipv6("::"), 96},          // unspecified, loopback and IPv4-compatible
      {ipv6("ff00::"), 8},       // multicast
      {ipv6("fc00::"), 7},       // unique local
      {ipv6("fe80::"), 9},       // link-local and site-local
      {ipv6("2001:db8::"), 32},  // documentation
  }};
  return std::ranges::none_of(kNotPublic, [&](const auto& range) {
    return starts_with_bits(bytes, range.first, range.second);
  });
}

}  // namespace

bool is_public_ip(std::string_view address) {
  boost::system::error_code error;
  const ip::address parsed = ip::make_address(std::string(address), error);
  // Text that can't be parsed, a host name included, is not public here, whereas `is_public_url`
  // takes names.
  if (error) {
    return false;
  }
  return parsed.is_v4() ? is_public_ipv4(parsed.to_v4().to_uint()) : is_public_ipv6(parsed.to_v6());
}

bool is_public_url(const Url& url) {
  if ((url.scheme != "http" && url.scheme != "https") || url.host.empty()) {
    return false;
  }
  // A URL writes an IPv6 host in brackets, which the address parser doesn't take.
  std::string_view host = url.host;
  if (host.starts_with('[')) {
    host.remove_prefix(1);
  }
  if (host.ends_with(']')) {
    host.remove_suffix(1);
  }
  boost::system::error_code error;
  ip::make_address(std::string(host), error);
  // An error means that the host is a name and not an IP address.
  return error || is_public_ip(host);
}

// At the first redirect `visited` is 1, so the fourth still passes with 4 and a fifth is refused.
bool image_redirect_policy(const Url& target, std::size_t visited) {
  return visited <= kMostRedirects && is_public_url(target);
}

}  // namespace corvani::commands
