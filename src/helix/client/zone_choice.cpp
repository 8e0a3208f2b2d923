/*
 * Keeps the zone index chosen for each address in the client's map and reconciles it with each
 * status that comes in.
 */
#include "helix/client/zone_choice.h"

#include <algorithm>

namespace corvani::helix {

std::uint32_t zone_index(const UnitClient& client, const DeviceAddr& address) {
  return client.zones.get(address).value_or(0);
}

// The name must match exactly, and the first match wins. The error returns before the map is
// written, so an earlier choice stays.
UnitResult<std::uint32_t> pick_zone_index(UnitClient& client, const DeviceAddr& address,
                                          const std::vector<ZoneEntry>& entries,
                                          std::string_view zone) {
  std::uint32_t index = 0;
  if (zone != kOwnSpeakers) {
    const auto entry = std::ranges::find(entries, zone, &ZoneEntry::name);
    if (entry == entries.end()) {
      return invalid("There's no \"{}\" to play to.", zone);
    }
    index = entry->number;
  }
  client.zones.set(address, index);
  return index;
}

UnitStatus apply_chosen_zone(UnitClient& client, const DeviceAddr& address, UnitStatus status) {
  const std::uint32_t chosen = zone_index(client, address);
  auto applied = apply_zones(std::move(status), chosen);
  if (applied.zone_index != chosen) {
    // A choice that the user made meanwhile stands.
    client.zones.update(address, [&](std::uint32_t& index) {
      // Compared inside the update, against the value held now: if 3 was read above and has fallen
      // back to 0, a 2 stored meanwhile is kept.
      if (index == chosen) {
        index = applied.zone_index;
      }
    });
  }
  return std::move(applied.status);
}

}  // namespace corvani::helix
