/*
 * Turns a play into a JSON object and reads it back from either of two shapes. Both shapes are
 * first brought to one array of five pointers, so that the same checks apply to each. A line that
 * fails a check gives no play at all, not a partly filled one.
 */
#include "app/history/play.h"

#include <array>

#include "helix/entities.h"

namespace corvani::app {
namespace {

// Lines in array form are read by this order too, so reordering it would misread them.
constexpr std::array<std::string_view, 5> kKeys = {"at", "track", "artist", "album", "source"};

enum class Entities { decoded, kept };

// Missing and null are both absent; any other kind of value spoils the line.
std::optional<std::optional<std::string>> optional_text(const Json* value, Entities entities) {
  if (!value || value->is_null()) {
    // The outer optional says whether the value is acceptable, the inner whether there is a text.
    // A bare `std::nullopt` here would refuse the line.
    return std::optional<std::string>();
  }
  const auto text = if_string(value);
  if (!text) {
    return std::nullopt;
  }
  return std::optional<std::string>(entities == Entities::decoded ? helix::decode_entities(*text)
                                                                  : std::string(*text));
}

// The five values in the order of `kKeys`, missing ones as null.
std::optional<Play> play_of(const std::array<const Json*, 5>& values) {
  const auto at = if_unsigned(values[0]);
  const auto track = if_string(values[1]);
  const auto artist = optional_text(values[2], Entities::decoded);
  const auto album = optional_text(values[3], Entities::decoded);
  const auto source = optional_text(values[4], Entities::kept);
  // Tests the outer optionals only: a null artist passes, the number 7 as artist does not.
  if (!at || !track || !artist || !album || !source) {
    return std::nullopt;
  }
  return Play{.at = *at,
              .track = helix::decode_entities(*track),
              .artist = *artist,
              .album = *album,
              .source = *source};
}

}  // namespace

Json to_json(const Play& play) {
  return json_object({{kKeys[0], play.at},
                      {kKeys[1], play.track},
                      {kKeys[2], play.artist},
                      {kKeys[3], play.album},
                      {kKeys[4], play.source}});
}

std::optional<Play> read_play(std::string_view line) {
  const auto value = parse_json(line, DuplicateKeys::refuse);
  std::array<const Json*, 5> values{};
  if (value && value->is_object()) {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      values[i] = member(*value, kKeys[i]);
    }
  } else if (const JsonArray* list = value ? value->if_array() : nullptr;
             list && list->size() == kKeys.size()) {
    // Matched by position: [5, "A", null, null, null] becomes time 5, track "A" and no more.
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      values[i] = &(*list)[i];
    }
  } else {
    return std::nullopt;
  }
  return play_of(values);
}

}  // namespace corvani::app
