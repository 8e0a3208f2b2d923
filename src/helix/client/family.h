#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "helix/client/unit_client.h"
#include "helix/command_error.h"

// The two families of unit speak different dialects: a Helix answers paths such as "getStatus", a
// B-series unit commands in the query of its CGI endpoint. A probe finds out which is which.
namespace corvani::helix {

// In the order in which the probe tries them; a B-series unit answers on one of the two.
inline constexpr std::array<std::string_view, 2> kCgiEndpoints{"b2gci.fcgi", "b2cgi.fcgi"};

// Records what a probe found at the address: the CGI endpoint of a B-series unit, or none for a
// Helix. It replaces what an earlier probe found.
void remember_cgi(UnitClient& client, const DeviceAddr& address,
                  std::optional<std::string> endpoint);

// The CGI endpoint of a B-series unit; none for a Helix and for an address never recognised.
std::optional<std::string> unit_cgi(const UnitClient& client, const DeviceAddr& address);

// Refuses a B-series unit; an address never recognised counts as a Helix.
UnitResult<void> require_helix(const UnitClient& client, const DeviceAddr& address);

// Gives the unit's CGI endpoint, or refuses a Helix.
UnitResult<std::string> require_b_series(const UnitClient& client, const DeviceAddr& address);

// "{endpoint}?{command}&time={ms}", stamped now. B-series units take the time as a sign that the
// request is new, and nearly every command carries it.
std::string unit_url(std::string_view endpoint, std::string_view command);

}  // namespace corvani::helix
