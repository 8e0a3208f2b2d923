#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/history/history.h"
#include "commands/command.h"
#include "helix/command_error.h"

// The page's commands for its history view.
namespace corvani::app {

// The newest entries first, 500 unless `limit` says otherwise.
std::vector<Play> helix_history(const History& history, std::optional<std::uint64_t> limit);

helix::UnitResult<void> helix_clear_history(History& history);

// The rows of these commands, for the dispatcher's table. They take the `History` as "history"
// from the shared state.
const commands::CommandTable& history_commands();

}  // namespace corvani::app
