#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"

// All text in the core is UTF-8 (base/utf8.h).
namespace corvani {

// U+0000 to U+001F and U+007F to U+009F.
bool is_control(char32_t character);

// White space is Unicode's, here and in the trimming functions.
bool is_white_space(char32_t character);
std::string_view trim(std::string_view text);
std::string_view trim_end(std::string_view text);

std::string_view strip_trailing(std::string_view text, std::string_view ascii_characters);

std::string to_lower(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

// Keeps empty pieces, so there is always one more piece than there are separators.
std::vector<std::string_view> split(std::string_view text, char separator);

// An optional "+" and then digits only.
std::optional<std::uint64_t> parse_unsigned(std::string_view text, int base = 10);

}  // namespace corvani
