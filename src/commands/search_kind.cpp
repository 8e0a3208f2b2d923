/*
 * Turns the name of a search kind from JSON into its enum value through one table.
 */
#include "commands/search_kind.h"

#include <array>
#include <string_view>
#include <utility>

namespace corvani::commands {
namespace {

using helix::SearchKind;

// The size must match the rows; a spare element would have an empty name.
constexpr std::array<std::pair<std::string_view, SearchKind>, 3> kKinds{{
    {"artists", SearchKind::artists},
    {"albums", SearchKind::albums},
    {"tracks", SearchKind::tracks},
}};

}  // namespace

std::expected<SearchKind, std::string> search_kind_from_json(const Json& value) {
  return read_name(value, kKinds);
}

}  // namespace corvani::commands
