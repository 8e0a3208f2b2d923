#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "commands/unit.h"
#include "helix/command_error.h"
#include "helix/unit_info.h"

// What a B-series unit tells about itself, and the rescan of its disk.
namespace corvani::commands {

Task<helix::UnitResult<helix::UnitInfo>> vevidoz_unit_info(Unit unit);

// The unit's own debug log, the newest 200 lines of what it hands out in up to 10 rounds.
Task<helix::UnitResult<std::vector<std::string>>> vevidoz_unit_log(Unit unit);

// Refused while a rip runs or the unit is busy with something else.
Task<helix::UnitResult<void>> vevidoz_rescan_disk(Unit unit);

}  // namespace corvani::commands
