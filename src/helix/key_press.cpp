#include "helix/key_press.h"

#include <array>

#include <fmt/format.h>

namespace corvani::helix {
namespace {

constexpr std::array kKeys{KeyPress::play, KeyPress::next, KeyPress::back, KeyPress::eject};

constexpr std::string_view kExpected = "expected one of `play`, `next`, `back`, `eject`";

}  // namespace

std::string_view to_string(KeyPress key) {
  switch (key) {
    case KeyPress::play:
      return "play";
    case KeyPress::next:
      return "next";
    case KeyPress::back:
      return "back";
    case KeyPress::eject:
      break;
  }
  return "eject";
}

Json to_json(KeyPress key) { return boost::json::string(to_string(key)); }

std::expected<KeyPress, std::string> key_press_from_json(const Json& value) {
  const auto name = if_string(&value);
  if (!name) {
    return std::unexpected(fmt::format("expected a text, {}", kExpected));
  }
  for (const KeyPress key : kKeys) {
    if (to_string(key) == *name) {
      return key;
    }
  }
  return std::unexpected(fmt::format("unknown variant `{}`, {}", *name, kExpected));
}

}  // namespace corvani::helix
