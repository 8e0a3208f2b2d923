#pragma once

#include <cstdint>
#include <string>

#include "base/async/task.h"
#include "commands/library.h"
#include "commands/unit.h"
#include "helix/command_error.h"
#include "helix/library_item.h"

// The playlists that a B-series unit keeps. The commands that change one first read the unit's
// playlists again, and change nothing when what the page showed is no longer so.
namespace corvani::commands {

Task<LibraryList> vevidoz_playlists(Unit unit);
Task<LibraryList> vevidoz_playlist_tracks(Unit unit, std::uint64_t playlist);

// Gives the playlist that the unit made.
Task<helix::UnitResult<helix::LibraryItem>> vevidoz_new_playlist(Unit unit, std::string name);

// Appends an album or a track to the playlist.
Task<helix::UnitResult<void>> vevidoz_add_to_playlist(Unit unit, std::uint64_t id,
                                                      std::uint64_t playlist);

// Removes the entry at `place`, which the page saw holding `track`.
Task<helix::UnitResult<void>> vevidoz_remove_from_playlist(Unit unit, std::uint64_t playlist,
                                                           std::uint32_t place,
                                                           std::uint64_t track);

// Deletes the playlist that the page saw under `name`.
Task<helix::UnitResult<void>> vevidoz_delete_playlist(Unit unit, std::uint64_t playlist,
                                                      std::string name);

// Plays the playlist from one of its tracks; a unit that cannot plays the track alone.
Task<helix::UnitResult<void>> vevidoz_play_playlist_from(Unit unit, std::uint64_t playlist,
                                                         std::uint64_t track);

}  // namespace corvani::commands
