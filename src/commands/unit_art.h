#pragma once

#include <string>

#include "base/async/task.h"
#include "commands/answer.h"
#include "commands/unit.h"
#include "helix/command_error.h"

namespace corvani::commands {

// A picture that the unit serves under a path of its own: what plays now, or a cover on its card
// or of an album. The bytes come as the unit sent them.
Task<helix::UnitResult<RawBytes>> helix_art(Unit unit, std::string path);

}  // namespace corvani::commands
