#pragma once

#include <string>
#include <string_view>

namespace corvani::sim {

// A text as the units write it into a status or a radio listing: with HTML entities for the
// characters that HTML gives a meaning to.
std::string html_escaped(std::string_view text);

}  // namespace corvani::sim
