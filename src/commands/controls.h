#pragma once

#include <cstdint>
#include <string>

#include "base/async/task.h"
#include "commands/unit.h"
#include "helix/command_error.h"
#include "helix/key_press.h"

// The keys, the volume and the zone, which units of both families have.
namespace corvani::commands {

Task<helix::UnitResult<void>> helix_press(Unit unit, helix::KeyPress key);

// Above 100 is as loud as the unit goes.
Task<helix::UnitResult<void>> helix_set_volume(Unit unit, std::uint8_t volume);

// Where the unit plays: a zone of a Helix unit, or for a B-series unit its own speakers or one of
// the rooms that its status lists.
Task<helix::UnitResult<void>> helix_pick_zone(Unit unit, std::string zone);

}  // namespace corvani::commands
