#include "app/history/commands.h"

namespace corvani::app {
namespace {

constexpr std::uint64_t kDefaultLimit = 500;

}  // namespace

std::vector<Play> helix_history(const History& history, std::optional<std::uint64_t> limit) {
  return read_history(history.file(), limit.value_or(kDefaultLimit));
}

helix::UnitResult<void> helix_clear_history(History& history) {
  if (const auto cleared = history.clear(); !cleared) {
    return helix::invalid("The history couldn't be cleared: {}", cleared.error().message());
  }
  return {};
}

}  // namespace corvani::app
