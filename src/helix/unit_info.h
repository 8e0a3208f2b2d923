#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"

namespace corvani::helix {

// What a B-series unit's information page ("getWebInfo") says about its library and disk.
struct UnitInfo {
  std::optional<std::string> version;
  std::optional<std::uint64_t> tracks;
  std::optional<std::uint64_t> albums;
  std::optional<std::uint64_t> artists;
  std::vector<std::pair<std::string, std::uint64_t>> formats;  // ["FLAC", 300]
  std::optional<double> capacity_gb;
  std::optional<double> used_gb;
  std::optional<std::uint64_t> usb_tracks;
  std::optional<std::uint64_t> usb_albums;
  std::optional<std::uint64_t> usb_artists;
  Json raw;  // The reply without the unit's "ip".

  bool operator==(const UnitInfo&) const = default;
};

Json to_json(const UnitInfo& info);

// None unless the reply is an object.
std::optional<UnitInfo> parse_unit_info(const Json& reply);

}  // namespace corvani::helix
