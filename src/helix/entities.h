#pragma once

#include <string>
#include <string_view>

namespace corvani::helix {

// Units send names with HTML entities in them ("Rock &amp; Pop"). Decodes the five XML names,
// "&nbsp;" as a plain space, and numeric entities of printable characters; anything else, and
// whatever the decoding produced, is left as it stands.
std::string decode_entities(std::string_view text);

}  // namespace corvani::helix
