#include "helix/library_item.h"

#include <array>
#include <initializer_list>

#include "base/text.h"
#include "helix/reply.h"

namespace corvani::helix {
namespace {

constexpr std::uint64_t kIdsPerKind = 1'000'000;
constexpr std::uint64_t kFirstPresetId = 6'000'000;

struct KindRange {
  std::uint64_t first;
  ItemKind kind;
};

constexpr std::array<KindRange, 6> kKindRanges{{
    {1'000'000, ItemKind::album},
    {2'000'000, ItemKind::track},
    {3'000'000, ItemKind::artist},
    {4'000'000, ItemKind::playlist},
    {6'000'000, ItemKind::preset},
    {12'000'000, ItemKind::cd_track},
}};

// A whole number that is not negative, or such a number written in decimal.
std::optional<std::uint64_t> read_id(const Json* value) {
  if (const auto number = if_unsigned(value)) {
    return number;
  }
  if (const auto text = if_string(value)) {
    return parse_unsigned(trim(*text));
  }
  return std::nullopt;
}

// A text member that is not blank, trimmed.
std::optional<std::string_view> filled_text(const Json& element, std::string_view key) {
  const auto text = if_string(member(element, key));
  if (!text || trim(*text).empty()) {
    return std::nullopt;
  }
  return trim(*text);
}

std::string_view own_name_key(ItemKind kind) {
  switch (kind) {
    case ItemKind::album:
      return "album";
    case ItemKind::track:
    case ItemKind::cd_track:
      return "track";
    case ItemKind::artist:
      return "artist";
    default:
      return "name";
  }
}

std::optional<std::string_view> first_filled_text(const Json& element,
                                                  std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) {
    if (const auto text = filled_text(element, key)) {
      return text;
    }
  }
  return std::nullopt;
}

std::optional<std::string> unless_same(std::optional<std::string_view> text,
                                       std::string_view name) {
  if (!text || *text == name) {
    return std::nullopt;
  }
  return std::string(*text);
}

const JsonArray* find_list(const Json& reply) {
  if (const auto* list = reply.if_array()) {
    return list;
  }
  if (const auto* object = reply.if_object()) {
    for (const auto& entry : *object) {
      if (const auto* list = entry.value().if_array()) {
        return list;
      }
    }
  }
  return nullptr;
}

}  // namespace

std::string_view to_string(ItemKind kind) {
  switch (kind) {
    case ItemKind::album:
      return "album";
    case ItemKind::track:
      return "track";
    case ItemKind::artist:
      return "artist";
    case ItemKind::playlist:
      return "playlist";
    case ItemKind::preset:
      return "preset";
    case ItemKind::cd_track:
      return "cdTrack";
    case ItemKind::other:
      break;
  }
  return "other";
}

Json to_json(ItemKind kind) { return boost::json::string(to_string(kind)); }

ItemKind item_kind_of_id(std::uint64_t id) {
  for (const auto& [first, kind] : kKindRanges) {
    if (id >= first && id - first < kIdsPerKind) {
      return kind;
    }
  }
  return ItemKind::other;
}

Json to_json(const LibraryItem& item) {
  return json_object({{"id", item.id},
                      {"kind", item.kind},
                      {"name", item.name},
                      {"artist", item.artist},
                      {"album", item.album},
                      {"count", item.count}});
}

std::optional<LibraryItem> read_library_item(const Json& element) {
  const auto id = read_id(member(element, "id"));
  if (!id) {
    return std::nullopt;
  }
  const ItemKind kind = item_kind_of_id(*id);
  const auto name =
      first_filled_text(element, {own_name_key(kind), "name", "title", "track", "album", "artist"});
  if (!name) {
    return std::nullopt;
  }
  return LibraryItem{.id = *id,
                     .kind = kind,
                     .name = std::string(*name),
                     .artist = unless_same(filled_text(element, "artist"), *name),
                     .album = unless_same(filled_text(element, "album"), *name),
                     .count = read_id(member(element, "length"))};
}

std::optional<std::vector<PlacedItem>> parse_placed_library_items(const Json& reply) {
  const JsonArray* list = find_list(reply);
  if (!list) {
    return std::nullopt;
  }
  std::vector<PlacedItem> items;
  items.reserve(list->size());
  for (std::size_t place = 0; place < list->size(); ++place) {
    if (auto item = read_library_item((*list)[place])) {
      items.push_back({place, *std::move(item)});
    }
  }
  return items;
}

std::optional<std::size_t> count_list_entries(const Json& reply) {
  const JsonArray* list = find_list(reply);
  if (!list) {
    return std::nullopt;
  }
  return list->size();
}

std::optional<std::vector<LibraryItem>> parse_library_items(const Json& reply) {
  auto placed = parse_placed_library_items(reply);
  if (!placed) {
    return std::nullopt;
  }
  std::vector<LibraryItem> items;
  items.reserve(placed->size());
  for (auto& entry : *placed) {
    items.push_back(std::move(entry.item));
  }
  return items;
}

LibraryItem read_preset_item(const Json& element, std::size_t place) {
  const auto own_id = read_id(member(element, "id"));
  const bool is_preset_id = own_id && item_kind_of_id(*own_id) == ItemKind::preset;
  std::string name;
  if (const auto text = first_filled_text(element, {"name", "title", "station"})) {
    name = *text;
  } else if (const auto whole = if_string(&element)) {
    name = trim(*whole);
  }
  return LibraryItem{.id = is_preset_id ? *own_id : kFirstPresetId + place,
                     .kind = ItemKind::preset,
                     .name = std::move(name)};
}

std::optional<std::vector<LibraryItem>> parse_presets(const Json& reply) {
  const JsonArray* list = find_list(reply);
  if (!list) {
    return std::nullopt;
  }
  std::vector<LibraryItem> presets;
  presets.reserve(list->size());
  for (std::size_t place = 0; place < list->size(); ++place) {
    presets.push_back(read_preset_item((*list)[place], place));
  }
  return presets;
}

}  // namespace corvani::helix
