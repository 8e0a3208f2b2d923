#pragma once

#include <cstdint>

#include "base/async/task.h"
#include "commands/library.h"
#include "commands/unit.h"
#include "helix/command_error.h"

// A B-series unit's presets, each holding a radio station.
namespace corvani::commands {

Task<LibraryList> vevidoz_presets(Unit unit);

// Stores the station at `index` of the radio listing being browsed, or of the last radio search,
// in the preset `slot`, as the unit numbers them.
Task<helix::UnitResult<void>> vevidoz_save_preset(Unit unit, bool from_search, std::uint32_t index,
                                                  std::uint32_t slot);

}  // namespace corvani::commands
