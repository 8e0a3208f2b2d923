#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/history/history.h"
#include "helix/command_error.h"

// The page's commands for its history view.
namespace corvani::app {

// The newest entries first, 500 unless `limit` says otherwise.
std::vector<Play> helix_history(const History& history, std::optional<std::uint64_t> limit);

helix::UnitResult<void> helix_clear_history(History& history);

}  // namespace corvani::app
