#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "helix/address.h"
#include "helix/command_error.h"
#include "helix/radio_entry.h"

namespace corvani::helix {

enum class DeviceFamily { helix, b_series };

Json to_json(DeviceFamily family);

// What a unit's status reply says, in the same shape for both families. The page receives it
// whole, in this order.
struct UnitStatus {
  DeviceFamily family = DeviceFamily::helix;
  std::optional<std::string> version;
  std::optional<std::string> zone;
  std::vector<std::string> zones;
  std::optional<std::string> ssid;
  std::optional<std::string> ip;
  std::optional<std::string> update;  // The unit's own words for where an update stands.
  bool sd_mounted = false;
  bool cd_ready = false;
  bool playing = false;
  std::optional<std::uint8_t> volume;  // 0 to 100.
  std::optional<std::string> source;
  std::optional<std::string> artist;
  std::optional<std::string> album;
  std::optional<std::string> track;
  std::optional<std::string> art_path;  // A picture on the unit.
  std::optional<std::string> art_web;   // A picture on the web.
  std::optional<double> qfd_ms;
  std::optional<std::uint32_t> snippet_seconds;
  std::optional<double> snippet_rate;
  bool radio = false;
  std::optional<std::string> station;
  std::optional<std::string> breadcrumbs;
  std::vector<RadioEntry> favourites;
  std::optional<bool> shuffle;
  std::optional<double> position;  // Seconds.
  std::optional<double> length;
  std::optional<double> remaining;
  bool seekable = false;
  Json raw;  // The reply as the unit sent it, its members in the unit's order.

  bool operator==(const UnitStatus&) const = default;
};

Json to_json(const UnitStatus& status);

// The status in a Helix unit's "getStatus" reply; none when the value is no such status.
std::optional<UnitStatus> status_from_helix_json(Json value);

// The status in a B-series unit's "status" reply, without its zones (see `apply_zones`); none when
// the value is no such status. `endpoint` is the unit's CGI endpoint, which serves its covers.
std::optional<UnitStatus> status_from_json(Json value, std::string_view endpoint);

// Lays the status of the room that the unit plays to (a "sonosStatus" reply) over the unit's own.
// `unit_host` is the unit's host, to tell its own pictures from the web's.
UnitStatus merge_status_json(UnitStatus status, const Json& zone_value, std::string_view unit_host);

// A whole "getStatus" reply. Anything that is no Helix status, JSON or not, means that whatever
// answered is no unit.
UnitResult<UnitStatus> parse_status_reply(std::string_view body, const DeviceAddr& address);

}  // namespace corvani::helix
