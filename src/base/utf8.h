#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// All text in the core is UTF-8. A byte sequence that is not valid counts as one U+FFFD.
namespace corvani {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Removes the first character of a text that is not empty, and gives it.
char32_t pop_character(std::string_view& text);
void append_character(std::string& text, char32_t character);

bool is_valid_utf8(std::string_view bytes);
std::string to_valid_utf8(std::string_view bytes);

std::size_t count_characters(std::string_view text);
std::string_view first_characters(std::string_view text, std::size_t count);
// The longest start of `text` that takes at most `bytes` bytes and ends between two characters.
std::string_view first_bytes(std::string_view text, std::size_t bytes);

}  // namespace corvani
