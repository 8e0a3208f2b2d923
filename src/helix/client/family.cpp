/*
 * Keeps and reads the family of each address in the client's `cgi` map. A stored endpoint marks a
 * B-series unit, and both refusals rest on that one look-up.
 */
#include "helix/client/family.h"

#include <fmt/core.h>

#include "helix/clock.h"

namespace corvani::helix {

void remember_cgi(UnitClient& client, const DeviceAddr& address,
                  std::optional<std::string> endpoint) {
  client.cgi.set(address, std::move(endpoint));
}

std::optional<std::string> unit_cgi(const UnitClient& client, const DeviceAddr& address) {
  // The map's own none (no record) and a stored none (a Helix) collapse into one here, so callers
  // can't tell them apart.
  return client.cgi.get(address).value_or(std::nullopt);
}

UnitResult<void> require_helix(const UnitClient& client, const DeviceAddr& address) {
  if (unit_cgi(client, address)) {
    return invalid("Corvani can't do that on this Vevidoz yet.");
  }
  return {};
}

UnitResult<std::string> require_b_series(const UnitClient& client, const DeviceAddr& address) {
  if (auto endpoint = unit_cgi(client, address)) {
    return *std::move(endpoint);
  }
  return invalid("The Helix doesn't do that.");
}

std::string unit_url(std::string_view endpoint, std::string_view command) {
  return fmt::format("{}?{}&time={}", endpoint, command, now_millis());
}

}  // namespace corvani::helix
