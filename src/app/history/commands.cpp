/*
 * Gives the page its history commands by name: each row of the table ties a name to a function and
 * to the source of its arguments, the shared `History` or the call itself.
 */
#include "app/history/commands.h"

namespace corvani::app {
namespace {

constexpr std::uint64_t kDefaultLimit = 500;

}  // namespace

std::vector<Play> helix_history(const History& history, std::optional<std::uint64_t> limit) {
  // Only an absent limit becomes 500; a limit of 0 stays 0 and gives an empty list.
  return read_history(history.file(), limit.value_or(kDefaultLimit));
}

helix::UnitResult<void> helix_clear_history(History& history) {
  // When this fails, the history still remembers its newest entry.
  if (const auto cleared = history.clear(); !cleared) {
    return helix::invalid("The history couldn't be cleared: {}", cleared.error().message());
  }
  return {};
}

const commands::CommandTable& history_commands() {
  using commands::Runs;
  static const commands::CommandTable table{
      commands::command<Runs::caller>("helix_history", helix_history,
                                      commands::shared<History>("history"),
                                      commands::arg<std::optional<std::uint64_t>>("limit")),
      commands::command<Runs::caller>("helix_clear_history", helix_clear_history,
                                      commands::shared<History>("history")),
  };
  return table;
}

}  // namespace corvani::app
