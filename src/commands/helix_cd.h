#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "commands/unit.h"
#include "helix/command_error.h"

// The CD in a Helix unit's drive, and the length of the unit's snippets.
namespace corvani::commands {

// The disc's titles, in the disc's order.
Task<helix::UnitResult<std::vector<std::string>>> helix_tracks(Unit unit);

// `index` is the track's place in `helix_tracks`, from 0.
Task<helix::UnitResult<void>> helix_play_track(Unit unit, std::uint32_t index);

// 2, 4 or 8 seconds.
Task<helix::UnitResult<void>> helix_set_snippet(Unit unit, std::uint32_t seconds);

}  // namespace corvani::commands
