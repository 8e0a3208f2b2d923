#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "commands/unit.h"
#include "helix/client/senders.h"
#include "helix/command_error.h"
#include "helix/library_item.h"

// Reading a B-series unit's library. The ids go to the unit as they are given.
namespace corvani::commands {

using LibraryList = helix::UnitResult<std::vector<helix::LibraryItem>>;

// One page of the artists, albums or tracks whose names hold the text; an empty text finds all.
Task<LibraryList> vevidoz_search(Unit unit, helix::SearchKind kind, std::string text,
                                 std::uint32_t offset, std::uint32_t count);

Task<LibraryList> vevidoz_artist_albums(Unit unit, std::uint64_t artist);
Task<LibraryList> vevidoz_album_tracks(Unit unit, std::uint64_t album);

}  // namespace corvani::commands
