#pragma once

#include "commands/command.h"

namespace corvani::commands {

// The commands that concern the session and the units, in the order in which the page meets them.
// The application adds its own.
const CommandTable& unit_commands();

}  // namespace corvani::commands
