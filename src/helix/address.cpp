/*
 * Reads a unit's address from typed text or from JSON, and writes it back as text or JSON. Typed
 * text is cut down step by step to host and port, and both are checked strictly, with an
 * `AddressError` that names the refused part. The JSON path checks types and the port's range but
 * not the characters of the host.
 */
#include "helix/address.h"

#include <algorithm>

#include "base/text.h"

namespace corvani::helix {
namespace {

constexpr std::size_t kMaxHostLength = 253;
constexpr std::uint64_t kMaxPort = 65535;

std::unexpected<AddressError> refuse(AddressError::Kind kind, std::string_view text) {
  return std::unexpected(AddressError{.kind = kind, .text = std::string(text)});
}

// ASCII only, and without ":", "[" or "_", so an IPv6 address can't be a host here.
bool is_host_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

// The character test alone would pass ".", "-a" or "a..b", hence the checks on both ends and on
// double dots.
bool is_valid_host(std::string_view host) {
  return !host.empty() && host.size() <= kMaxHostLength &&
         std::ranges::all_of(host, is_host_character) && !host.starts_with('.') &&
         !host.starts_with('-') && !host.ends_with('.') && !host.ends_with('-') &&
         !host.contains("..");
}

// Port 0 is refused here, though `port_from_json` takes it.
std::optional<std::uint16_t> read_port(std::string_view text) {
  const auto port = parse_unsigned(text);
  if (!port || *port == 0 || *port > kMaxPort) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(*port);
}

std::expected<std::uint16_t, std::string> port_from_json(const Json& value) {
  const auto port = if_unsigned(&value);
  if (!port || *port > kMaxPort) {
    return std::unexpected("the port must be a whole number from 0 to 65535");
  }
  // The range check above keeps this cast from wrapping: 65616 would otherwise become 80.
  return static_cast<std::uint16_t>(*port);
}

// Both pointers may be null, which stands for a missing key.
std::expected<DeviceAddr, std::string> device_addr_from(const Json* host, const Json* port) {
  if (!host) {
    return std::unexpected("missing key host");
  }
  if (!port) {
    return std::unexpected("missing key port");
  }
  const auto host_text = if_string(host);
  if (!host_text) {
    return std::unexpected("the host must be a text");
  }
  const auto port_number = port_from_json(*port);
  if (!port_number) {
    return std::unexpected(port_number.error());
  }
  return DeviceAddr{.host = std::string(*host_text), .port = *port_number};
}

}  // namespace

std::string to_string(const DeviceAddr& address) {
  return address.port == kDefaultUnitPort ? address.host
                                          : fmt::format("{}:{}", address.host, address.port);
}

Json to_json(const DeviceAddr& address) {
  return json_object({{"host", address.host}, {"port", address.port}});
}

std::expected<DeviceAddr, std::string> device_addr_from_json(const Json& value) {
  // A list of any other length falls through to the general error at the end.
  if (const auto* list = value.if_array(); list && list->size() == 2) {
    return device_addr_from(&(*list)[0], &(*list)[1]);
  }
  if (value.is_object()) {
    return device_addr_from(member(value, "host"), member(value, "port"));
  }
  return std::unexpected("an address is {\"host\", \"port\"} or [host, port]");
}

std::string to_string(const AddressError& error) {
  switch (error.kind) {
    case AddressError::Kind::empty:
      return "enter the Helix's address, for example 192.168.1.50";
    case AddressError::Kind::bad_host:
      return fmt::format("\"{}\" is not a valid address", error.text);
    case AddressError::Kind::bad_port:
      return fmt::format("\"{}\" is not a valid port", error.text);
  }
  return {};
}

std::expected<DeviceAddr, AddressError> parse_unit_address(std::string_view typed) {
  const std::string_view whole = trim(typed);
  std::string_view rest = whole;
  // Looks for "://" and not just ":", so that the colon in "kitchen:8080" is left for the port.
  if (const auto scheme_end = rest.find("://"); scheme_end != std::string_view::npos) {
    const std::string_view scheme = rest.substr(0, scheme_end);
    if (!equals_ignoring_ascii_case(scheme, "http") &&
        !equals_ignoring_ascii_case(scheme, "https")) {
      return refuse(AddressError::Kind::bad_host, whole);
    }
    rest.remove_prefix(scheme_end + 3);
  }
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (rest.empty()) {
    return refuse(AddressError::Kind::empty, {});
  }

  std::string_view host = rest;
  std::uint16_t port = kDefaultUnitPort;
  // Everything after the last colon has to be a port. "::1" therefore splits into host ":" and
  // port 1, and the host check refuses it.
  if (const auto colon = rest.rfind(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
    const std::string_view port_text = rest.substr(colon + 1);
    const auto read = read_port(port_text);
    // The port is judged before the host, so when both are bad the error names the port.
    if (!read) {
      return refuse(AddressError::Kind::bad_port, port_text);
    }
    port = *read;
  }
  if (!is_valid_host(host)) {
    return refuse(AddressError::Kind::bad_host, host);
  }
  return DeviceAddr{.host = std::string(host), .port = port};
}

}  // namespace corvani::helix
