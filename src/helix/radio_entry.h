#pragma once

#include <optional>
#include <string>

#include "base/json.h"

namespace corvani::helix {

enum class RadioEntryKind { folder, station };

Json to_json(RadioEntryKind kind);

// One entry of an internet-radio listing or search, or a Helix unit's favourite station.
struct RadioEntry {
  std::string name;
  std::optional<std::string> desc;
  std::optional<std::string> logo;  // An http or https address.
  RadioEntryKind kind = RadioEntryKind::station;

  bool operator==(const RadioEntry&) const = default;
};

Json to_json(const RadioEntry& entry);

// Any element makes an entry: a folder when its "type" is "dir" (or, without a type, when its
// "flag" is false), else a station.
RadioEntry read_radio_entry(const Json& element);

// A favourite of a Helix unit's status, always a station.
RadioEntry read_station_entry(const Json& element);

}  // namespace corvani::helix
