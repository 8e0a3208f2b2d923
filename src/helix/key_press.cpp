#include "helix/key_press.h"

#include <algorithm>
#include <array>
#include <utility>

namespace corvani::helix {
namespace {

constexpr std::array<std::pair<std::string_view, KeyPress>, 4> kKeys{{
    {"play", KeyPress::play},
    {"next", KeyPress::next},
    {"back", KeyPress::back},
    {"eject", KeyPress::eject},
}};

}  // namespace

std::string_view to_string(KeyPress key) {
  return std::ranges::find(kKeys, key, &std::pair<std::string_view, KeyPress>::second)->first;
}

Json to_json(KeyPress key) { return boost::json::string(to_string(key)); }

std::expected<KeyPress, std::string> key_press_from_json(const Json& value) {
  return read_name(value, kKeys);
}

}  // namespace corvani::helix
