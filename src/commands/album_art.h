#pragma once

#include <cstdint>
#include <string>

#include "base/async/task.h"
#include "commands/answer.h"
#include "commands/unit.h"
#include "helix/command_error.h"

// The covers of a B-series unit's albums.
namespace corvani::commands {

// The picture as the unit keeps it, in whatever format; nothing when the album has none.
Task<helix::UnitResult<RawBytes>> vevidoz_album_art(Unit unit, std::uint64_t album);

// Has the unit fetch the picture at a web address and keep it as the album's cover.
Task<helix::UnitResult<void>> vevidoz_set_album_art(Unit unit, std::uint64_t album,
                                                    std::string url);

}  // namespace corvani::commands
