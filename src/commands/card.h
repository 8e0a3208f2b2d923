#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "commands/unit.h"
#include "helix/command_error.h"
#include "helix/unit_files.h"

// A Helix unit's SD card, as the page browses it.
namespace corvani::commands {

// One folder of the card, as the unit lists it.
Task<helix::UnitResult<std::vector<helix::FileEntry>>> helix_files(Unit unit, std::string path);

// Plays a file of the card, or a folder; the unit decides what that means.
Task<helix::UnitResult<void>> helix_play_file(Unit unit, std::string path);

}  // namespace corvani::commands
