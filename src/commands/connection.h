#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"
#include "commands/unit.h"
#include "helix/command_error.h"
#include "helix/session/shared.h"

// Reaching a unit: by the address that the user typed, and by its greeting.
namespace corvani::commands {

// Checks that a unit answers at the typed address and hands it to the session, which connects to
// it in its own time; the page hears of that as of any change of the session.
Task<helix::UnitResult<void>> helix_connect(helix::SessionShared& session, std::string address);

// The connected unit's answer to the greeting, which names its model; none when it gives none.
Task<helix::UnitResult<std::optional<std::string>>> helix_hello(Unit unit);

}  // namespace corvani::commands
