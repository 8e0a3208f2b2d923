#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "helix/client/unit_client.h"
#include "helix/command_error.h"
#include "helix/status.h"
#include "helix/zones.h"

// Which room a B-series unit plays to, as the user chose it.
namespace corvani::helix {

// 0, the unit's own speakers, until another zone is chosen.
std::uint32_t zone_index(const UnitClient& client, const DeviceAddr& address);

// Chooses the zone of that name among the unit's active zones, or its own speakers for
// "Vevidoz speakers", and gives its index. An unknown name changes nothing.
UnitResult<std::uint32_t> pick_zone_index(UnitClient& client, const DeviceAddr& address,
                                          const std::vector<ZoneEntry>& entries,
                                          std::string_view zone);

// Sets the status's zones from the choice, and falls back to the unit's own speakers for the
// polls that follow when the chosen room has gone.
UnitStatus apply_chosen_zone(UnitClient& client, const DeviceAddr& address, UnitStatus status);

}  // namespace corvani::helix
