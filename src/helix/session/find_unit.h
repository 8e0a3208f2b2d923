#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "base/async/task.h"
#include "helix/session/shared.h"

namespace corvani::helix {

// The units that a search found, and, when it had nothing to search, why.
struct SearchResult {
  std::vector<Candidate> units;
  std::optional<SearchHint> hint;

  bool operator==(const SearchResult&) const = default;
};

struct CommandsClosed {
  bool operator==(const CommandsClosed&) const = default;
};

// A search ends with its result, or with the command that came meanwhile, or because no more
// commands can come.
using SearchOutcome = std::variant<SearchResult, SessionCommand, CommandsClosed>;

// Looks for units: at the known addresses first (unless `known_first` is off), then by the
// greeting, then by sweeps of the local networks. A command that arrives meanwhile ends the search
// at once, with everything that it had open.
Task<SearchOutcome> find_unit(std::shared_ptr<SessionShared> shared, CommandReceiver& commands,
                              bool known_first);

}  // namespace corvani::helix
