#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/json.h"
#include "commands/unit.h"
#include "helix/command_error.h"
#include "helix/unit_setting.h"

// A Helix unit's generic settings: numbers that the unit describes itself, each with its bounds.
namespace corvani::commands {

// The members of the unit's settings object that read as settings, in the unit's order.
std::vector<helix::UnitSetting> settings_list(const JsonObject& settings);

// The first setting of exactly that key.
std::optional<helix::UnitSetting> find_setting(const std::vector<helix::UnitSetting>& settings,
                                               std::string_view key);

Task<helix::UnitResult<std::vector<helix::UnitSetting>>> helix_settings(Unit unit);

// Sets the setting to the whole number nearest to `value` within its bounds, and gives the
// settings as they now stand.
Task<helix::UnitResult<std::vector<helix::UnitSetting>>> helix_set_setting(Unit unit,
                                                                           std::string key,
                                                                           double value);

}  // namespace corvani::commands
