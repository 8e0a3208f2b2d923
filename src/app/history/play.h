#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace corvani::app {

// One entry of the listening history.
struct Play {
  std::uint64_t at = 0;  // Milliseconds since 1970.
  std::string track;     // Or the station.
  std::optional<std::string> artist;
  std::optional<std::string> album;
  std::optional<std::string> source;  // As the unit names it.
  bool operator==(const Play&) const = default;
};

// {"at", "track", "artist", "album", "source"}: one line of the log, and what the page is given.
Json to_json(const Play& play);

// One line of the log, as an object or as an array of the five values. The texts that came from the
// unit's names are decoded, since older logs kept their entities.
std::optional<Play> read_play(std::string_view line);

}  // namespace corvani::app
