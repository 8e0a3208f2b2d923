#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "helix/status.h"

// A B-series unit can play to the rooms of another make's speakers as well as to its own. Zone
// index 0 is the unit's own speakers; n is the n-th name of the status's "sonos" list.
namespace corvani::helix {

inline constexpr std::string_view kOwnSpeakers = "Vevidoz speakers";

struct ZoneEntry {
  std::string name;
  std::uint32_t number = 0;  // The place of the name in "sonos", from 1.

  bool operator==(const ZoneEntry&) const = default;
};

// The active rooms of a B-series status, each name once, in the order they first appear. A name
// listed twice is active when either is, and keeps the number of an active one.
std::vector<ZoneEntry> parse_zones(const Json& status_value);

struct AppliedZones {
  UnitStatus status;
  std::uint32_t zone_index = 0;  // Changed only when the chosen room is no longer active.
};

// Sets the status's `zones` (own speakers first) and `zone` for the zone index chosen for the unit.
// A room that is no longer there falls back to the unit's own speakers; the caller keeps the
// index that comes back for the polls that follow.
AppliedZones apply_zones(UnitStatus status, std::uint32_t chosen_index);

}  // namespace corvani::helix
