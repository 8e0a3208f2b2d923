#include "commands/search_kind.h"

#include <array>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace corvani::commands {
namespace {

using helix::SearchKind;

constexpr std::array<std::pair<std::string_view, SearchKind>, 3> kKinds{{
    {"artists", SearchKind::artists},
    {"albums", SearchKind::albums},
    {"tracks", SearchKind::tracks},
}};

constexpr std::string_view kExpected = "expected one of `artists`, `albums`, `tracks`";

}  // namespace

std::expected<SearchKind, std::string> search_kind_from_json(const Json& value) {
  const auto name = if_string(&value);
  if (!name) {
    return std::unexpected(fmt::format("expected a text, {}", kExpected));
  }
  for (const auto& [text, kind] : kKinds) {
    if (text == *name) {
      return kind;
    }
  }
  return std::unexpected(fmt::format("unknown variant `{}`, {}", *name, kExpected));
}

}  // namespace corvani::commands
