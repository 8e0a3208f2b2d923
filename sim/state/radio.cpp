/*
 * Walks the tree of station folders in two ways. The listing and the breadcrumbs follow the places
 * in `opened` down from the top, while a search goes through the whole tree wherever the unit
 * stands.
 */
#include "sim/state/radio.h"

#include <algorithm>
#include <cctype>

namespace corvani::sim {
namespace {

std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// `text` must be in lower case already, as only the names are lowered here. Stations that share a
// name are found once, the first in tree order; an empty text matches every name.
void gather(const RadioEntry& folder, const std::string& text, std::vector<RadioEntry>& found) {
  for (const auto& entry : folder.entries) {
    if (entry.folder) {
      gather(entry, text, found);
    } else if (lower(entry.name).find(text) != std::string::npos &&
               std::ranges::find(found, entry.name, &RadioEntry::name) == found.end()) {
      found.push_back(entry);
    }
  }
}

}  // namespace

const RadioEntry& Radio::listing() const {
  const RadioEntry* folder = &top;
  for (const auto place : opened) {
    // `at` throws when a place is outside its folder, so `opened` has to be kept in step with the
    // tree. With nothing opened the listing is `top` itself.
    folder = &folder->entries.at(place);
  }
  return *folder;
}

std::string Radio::breadcrumbs() const {
  std::string crumbs = top.name;
  const RadioEntry* folder = &top;
  for (const auto place : opened) {
    folder = &folder->entries.at(place);
    crumbs += ">" + folder->name;
  }
  return crumbs;
}

std::vector<RadioEntry> Radio::search(const std::string& text) const {
  std::vector<RadioEntry> found;
  gather(top, lower(text), found);
  return found;
}

Station station_of(const RadioEntry& entry) { return {.name = entry.name, .logo = entry.logo}; }

}  // namespace corvani::sim
