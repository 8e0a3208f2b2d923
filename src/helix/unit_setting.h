#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace corvani::helix {

// One of a Helix unit's generic settings: a number, with its bounds when the unit gives them.
struct UnitSetting {
  std::string key;  // The member's name in the unit's settings object.
  std::string label;
  std::optional<std::string> text;
  double value = 0;
  std::optional<double> min;
  std::optional<double> max;
  std::optional<double> step;

  bool operator==(const UnitSetting&) const = default;
};

Json to_json(const UnitSetting& setting);

// None unless the member is an object with a number "value".
std::optional<UnitSetting> read_unit_setting(std::string_view key, const Json& value);

}  // namespace corvani::helix
