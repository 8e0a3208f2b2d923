#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/json.h"
#include "commands/unit.h"
#include "helix/command_error.h"
#include "helix/radio_entry.h"

// Internet radio. Both families keep their place in the station directory themselves and take
// entries by their place in the listing that they hold; a B-series unit plays to the zone chosen
// for it.
namespace corvani::commands {

// What `helix_radio_act` does with the entry at `index`: of the last search's results, of the
// listing held, or of the unit's favourites.
enum class RadioAction { play_result, add_result, add_browsed, play_favourite, delete_favourite };

// Reads one of the five names; a failure says which names there are.
std::expected<RadioAction, std::string> radio_action_from_json(const Json& value);

inline constexpr std::size_t kMostSearchCharacters = 100;

Task<helix::UnitResult<std::vector<helix::RadioEntry>>> helix_radio_top(Unit unit);

// Opens the folder at `index`. When that was a station, a B-series unit plays it and answers no
// listing, so the listing held stays.
Task<helix::UnitResult<std::vector<helix::RadioEntry>>> helix_radio_open(Unit unit,
                                                                         std::uint32_t index);

Task<helix::UnitResult<std::vector<helix::RadioEntry>>> helix_radio_back(Unit unit);

Task<helix::UnitResult<void>> helix_radio_play_listed(Unit unit, std::uint32_t index);

Task<helix::UnitResult<std::vector<helix::RadioEntry>>> helix_radio_search(Unit unit,
                                                                           std::string text);

// A B-series unit can only play a search result.
Task<helix::UnitResult<void>> helix_radio_act(Unit unit, RadioAction act, std::uint32_t index);

}  // namespace corvani::commands
