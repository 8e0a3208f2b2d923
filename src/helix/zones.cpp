/*
 * Matches the status's "sonos" and "sonosActive" lists by place to find the active rooms, then
 * fits a chosen zone index to them. `apply_zones` turns the index into a name through the raw list
 * and looks that name up among the entries of `parse_zones`, so any place of a duplicate name
 * leads to its one entry.
 */
#include "helix/zones.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "helix/reply.h"

namespace corvani::helix {
namespace {

struct Zone {
  ZoneEntry entry;
  bool active = false;
};

}  // namespace

std::vector<ZoneEntry> parse_zones(const Json& status_value) {
  const JsonArray* names = if_array(member(status_value, "sonos"));
  if (!names) {
    return {};
  }
  const JsonArray* flags = if_array(member(status_value, "sonosActive"));
  // Flags of another length cannot be matched by place, so they are ignored and every room counts
  // as active.
  if (flags && flags->size() != names->size()) {
    flags = nullptr;
  }
  std::vector<Zone> zones;
  std::unordered_map<std::string_view, std::size_t> place_of_name;
  for (std::size_t place = 0; place < names->size(); ++place) {
    const auto name = if_string(&(*names)[place]);
    if (!name) {
      continue;
    }
    const bool active = !flags || active_flag((*flags)[place]);
    // Counted over the raw list, skipped members included: in ["A", 5, "B"], B is number 3.
    const auto number = static_cast<std::uint32_t>(place + 1);
    const auto [seen, is_new] = place_of_name.try_emplace(*name, zones.size());
    if (is_new) {
      zones.push_back({.entry = {.name = std::string(*name), .number = number}, .active = active});
    } else if (Zone& zone = zones[seen->second]; !zone.active) {
      zone.entry.number = number;
      zone.active = active;
    }
  }
  std::vector<ZoneEntry> entries;
  for (Zone& zone : zones) {
    if (zone.active) {
      entries.push_back(std::move(zone.entry));
    }
  }
  return entries;
}

AppliedZones apply_zones(UnitStatus status, std::uint32_t chosen_index) {
  const std::vector<ZoneEntry> entries = parse_zones(status.raw);
  std::optional<ZoneEntry> current;
  const JsonArray* names = if_array(member(status.raw, "sonos"));
  // The first test keeps 0 - 1 from wrapping around.
  if (chosen_index >= 1 && names && names->size() > chosen_index - 1) {
    if (const auto name = if_string(&(*names)[chosen_index - 1])) {
      const auto entry = std::ranges::find(entries, *name, &ZoneEntry::name);
      if (entry != entries.end()) {
        current = *entry;
      }
    }
  }
  status.zone = current ? current->name : std::string(kOwnSpeakers);
  status.zones.clear();
  status.zones.reserve(entries.size() + 1);
  status.zones.emplace_back(kOwnSpeakers);
  for (const ZoneEntry& entry : entries) {
    status.zones.push_back(entry.name);
  }
  // The entry's number may differ from the chosen index: for ["A", "A"] with only the second
  // active, 1 comes back as 2.
  return {.status = std::move(status), .zone_index = current ? current->number : 0};
}

}  // namespace corvani::helix
