#pragma once

#include <cstdint>
#include <string>

#include "base/async/task.h"
#include "commands/unit.h"
#include "helix/command_error.h"

// Changing what a B-series unit keeps in its library.
namespace corvani::commands {

// Any item: an album, a track, an artist or a playlist.
Task<helix::UnitResult<void>> vevidoz_rename(Unit unit, std::uint64_t id, std::string name);

// Files the album under the artist of that name.
Task<helix::UnitResult<void>> vevidoz_move_album(Unit unit, std::uint64_t album,
                                                 std::string artist);

// Deletes an album or a track from the unit's disk, once the unit's library still shows it under
// the name that the page saw, and while the unit is not ripping.
Task<helix::UnitResult<void>> vevidoz_delete_item(Unit unit, std::uint64_t id, std::string name);

}  // namespace corvani::commands
