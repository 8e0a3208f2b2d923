#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sim/state/playback.h"

namespace corvani::sim {

// One entry of the station directory: a folder of entries, or a station.
struct RadioEntry {
  std::string name;  // as the unit writes it, entities and all
  std::string desc;
  std::string logo;
  std::vector<RadioEntry> entries;  // a folder's
  bool folder = false;
  bool operator==(const RadioEntry&) const = default;
};

// The directory and where the unit stands in it: the unit keeps the listing being browsed, and
// requests name its entries by place.
struct Radio {
  RadioEntry top{.name = "Top", .folder = true};
  std::vector<std::size_t> opened;         // places of the folders opened from the top
  std::vector<RadioEntry> search_results;  // of the last search
  bool operator==(const Radio&) const = default;

  const RadioEntry& listing() const;  // the folder being browsed
  std::string breadcrumbs() const;    // "Top>Genres>Jazz"
  // Every station whose name holds the text, any letter case.
  std::vector<RadioEntry> search(const std::string& text) const;
};

Station station_of(const RadioEntry& entry);

}  // namespace corvani::sim
