#include "base/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

#include <utf8proc.h>

namespace corvani {
namespace {

struct Decoded {
  std::optional<char32_t> character;
  std::size_t length;
};

// An invalid sequence is as long as its part that could still have become a character, which is
// how browsers count too; utf8proc only says that it is invalid.
Decoded decode(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x80) {
    return {lead, 1};
  }
  if (lead < 0xC2 || lead > 0xF4) {
    return {std::nullopt, 1};
  }
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The second byte's range rules out overlong forms, surrogates and anything past U+10FFFF.
  unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  char32_t character = lead & (0x7FU >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned next = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    if (next < low || next > high) {
      return {std::nullopt, i};
    }
    character = character << 6U | (next & 0x3FU);
    low = 0x80;
    high = 0xBF;
  }
  return {character, length};
}

std::size_t valid_prefix_length(std::string_view bytes) {
  std::size_t valid = 0;
  while (valid < bytes.size()) {
    const auto [character, length] = decode(bytes.substr(valid));
    if (!character) {
      break;
    }
    valid += length;
  }
  return valid;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

char32_t pop_character(std::string_view& text) {
  const auto [character, length] = decode(text);
  text.remove_prefix(length);
  return character.value_or(kReplacementCharacter);
}

void append_character(std::string& text, char32_t character) {
  std::array<utf8proc_uint8_t, 4> bytes{};
  const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes.data());
  text.append(bytes.begin(), bytes.begin() + length);
}

bool is_valid_utf8(std::string_view bytes) { return valid_prefix_length(bytes) == bytes.size(); }

std::string to_valid_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t valid = valid_prefix_length(bytes);
    text += bytes.substr(0, valid);
    bytes.remove_prefix(valid);
    if (!bytes.empty()) {
      append_character(text, pop_character(bytes));
    }
  }
  return text;
}

std::size_t count_characters(std::string_view text) {
  std::size_t count = 0;
  for (; !text.empty(); ++count) {
    pop_character(text);
  }
  return count;
}

std::string_view first_characters(std::string_view text, std::size_t count) {
  std::string_view rest = text;
  for (; count > 0 && !rest.empty(); --count) {
    pop_character(rest);
  }
  return text.substr(0, text.size() - rest.size());
}

bool is_control(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

bool is_white_space(char32_t character) {
  const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(character));
  return (character >= '\t' && character <= '\r') || character == 0x85 ||
         category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
         category == UTF8PROC_CATEGORY_ZP;
}

std::string_view trim(std::string_view text) {
  for (std::string_view rest = text; !rest.empty() && is_white_space(pop_character(rest));) {
    text = rest;
  }
  return trim_end(text);
}

std::string_view trim_end(std::string_view text) {
  std::size_t kept = 0;
  for (std::string_view rest = text; !rest.empty();) {
    if (!is_white_space(pop_character(rest))) {
      kept = text.size() - rest.size();
    }
  }
  return text.substr(0, kept);
}

std::string_view strip_trailing(std::string_view text, std::string_view ascii_characters) {
  const std::size_t last = text.find_last_not_of(ascii_characters);
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string to_lower(std::string_view text) {
  std::string lower;
  while (!text.empty()) {
    const auto character = static_cast<utf8proc_int32_t>(pop_character(text));
    append_character(lower, static_cast<char32_t>(utf8proc_tolower(character)));
  }
  return lower;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  pieces.push_back(text);
  return pieces;
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text, int base) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  }
  std::uint64_t number = 0;
  const char* const first = std::to_address(text.begin());
  const char* const last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, number, base);
  if (error != std::errc() || end != last) {
    return std::nullopt;
  }
  return number;
}

}  // namespace corvani
