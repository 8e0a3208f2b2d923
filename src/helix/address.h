#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/json.h"

namespace corvani::helix {

inline constexpr std::uint16_t kDefaultUnitPort = 80;

// Where a unit's web server answers. The host is kept as it was given: no case folding and no
// name look-up, so 'Kitchen-Helix' and 'kitchen-helix' are two addresses.
struct DeviceAddr {
  std::string host;
  std::uint16_t port = kDefaultUnitPort;

  bool operator==(const DeviceAddr&) const = default;
};

// The host alone on port 80, else "host:port". Log lines, messages and request URLs show this.
std::string to_string(const DeviceAddr& address);

// {"host", "port"}.
Json to_json(const DeviceAddr& address);

// Reads {"host": text, "port": number} (other keys are ignored) or [host, port]. Of a key given
// twice in the text, the `Json` object holds the last. A failure says what was wrong.
std::expected<DeviceAddr, std::string> device_addr_from_json(const Json& value);

// Why an address that a person typed was refused. `text` is the refused host or port text.
struct AddressError {
  enum class Kind { empty, bad_host, bad_port };

  Kind kind = Kind::empty;
  std::string text;

  bool operator==(const AddressError&) const = default;
};

std::string to_string(const AddressError& error);

// Reads an address as typed into the connection screen or given in the environment: an optional
// "http://" or "https://", a host name or dotted IPv4 address, an optional port, and anything after
// a "/", "?" or "#" left aside.
std::expected<DeviceAddr, AddressError> parse_unit_address(std::string_view typed);

}  // namespace corvani::helix

template <>
struct fmt::formatter<corvani::helix::DeviceAddr> : fmt::formatter<std::string_view> {
  auto format(const corvani::helix::DeviceAddr& address, fmt::format_context& context) const {
    return fmt::formatter<std::string_view>::format(to_string(address), context);
  }
};

template <>
struct fmt::formatter<corvani::helix::AddressError> : fmt::formatter<std::string_view> {
  auto format(const corvani::helix::AddressError& error, fmt::format_context& context) const {
    return fmt::formatter<std::string_view>::format(to_string(error), context);
  }
};
