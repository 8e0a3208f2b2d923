#pragma once

#include <cstdint>

#include "base/async/task.h"
#include "commands/unit.h"
#include "helix/command_error.h"

// Making a B-series unit play, in the zone chosen for it.
namespace corvani::commands {

Task<helix::UnitResult<void>> vevidoz_play_item(Unit unit, std::uint64_t id);

// `track` as the unit numbers the disc's tracks.
Task<helix::UnitResult<void>> vevidoz_play_cd(Unit unit, std::uint32_t track);

// Appends an album, a track or a playlist to the unit's play queue.
Task<helix::UnitResult<void>> vevidoz_queue(Unit unit, std::uint64_t id);

Task<helix::UnitResult<void>> vevidoz_set_shuffle(Unit unit, bool on);

// Moves within the playing track, from 0 (its start) to 1 (its end).
Task<helix::UnitResult<void>> vevidoz_seek(Unit unit, double fraction);

}  // namespace corvani::commands
