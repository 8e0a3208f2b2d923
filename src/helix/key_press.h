#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/json.h"

namespace corvani::helix {

// The keys of a unit's remote that Corvani presses.
enum class KeyPress { play, next, back, eject };

// "play", "next", "back" or "eject", as the unit names the key.
std::string_view to_string(KeyPress key);
Json to_json(KeyPress key);

// Reads one of the four names; a failure says which names there are.
std::expected<KeyPress, std::string> key_press_from_json(const Json& value);

}  // namespace corvani::helix
