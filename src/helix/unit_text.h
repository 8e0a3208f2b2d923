#pragma once

#include <string>
#include <string_view>

namespace corvani::helix {

// A name for the unit to store: control characters dropped, typographic spaces, dashes and quotes
// made plain, "…" written as "...", and trimmed. Units show such names on their own screens and in
// their file names, where only the plain forms come out right.
std::string sanitize_unit_text(std::string_view text);

}  // namespace corvani::helix
