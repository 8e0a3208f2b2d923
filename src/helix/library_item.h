#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace corvani::helix {

// A B-series unit numbers its library in ranges of a million, one range for each kind.
enum class ItemKind { album, track, artist, playlist, preset, cd_track, other };

std::string_view to_string(ItemKind kind);
Json to_json(ItemKind kind);

ItemKind item_kind_of_id(std::uint64_t id);

// An entry of a B-series unit's library, a playlist, a preset or a search result.
struct LibraryItem {
  std::uint64_t id = 0;
  ItemKind kind = ItemKind::other;
  std::string name;
  std::optional<std::string> artist;  // Only when it says more than the name.
  std::optional<std::string> album;
  std::optional<std::uint64_t> count;  // Tracks of an album or playlist.

  bool operator==(const LibraryItem&) const = default;
};

Json to_json(const LibraryItem& item);

// The reply itself when it is a list, or its first member that is one; none without a list.
// Elements without an id or a name are left out.
std::optional<std::vector<LibraryItem>> parse_library_items(const Json& reply);
std::optional<LibraryItem> read_library_item(const Json& element);

// An entry read from a unit's list, and its place in that list as the unit counts it: entries left
// out before it count too. A unit's commands that name an entry by its place count so.
struct PlacedItem {
  std::size_t place = 0;
  LibraryItem item;

  bool operator==(const PlacedItem&) const = default;
};

std::optional<std::vector<PlacedItem>> parse_placed_library_items(const Json& reply);

// How many entries the unit counts in the reply's list, those that cannot be read among them.
std::optional<std::size_t> count_list_entries(const Json& reply);

// Every element of the list is a preset: one without a preset id of its own is numbered by its
// place, so the numbers line up with the unit's preset buttons.
std::optional<std::vector<LibraryItem>> parse_presets(const Json& reply);
LibraryItem read_preset_item(const Json& element, std::size_t place);

}  // namespace corvani::helix
