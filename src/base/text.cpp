/*
 * Classifies, trims, splits, lower-cases and parses UTF-8 text. Where whole characters matter, the
 * code pops them one by one off a shrinking copy of the view; elsewhere it works on bytes, which
 * suits ASCII, since no byte of a longer character looks like it. The views given back point into
 * the caller's text and must not outlive it.
 */
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include <utf8proc.h>

namespace corvani {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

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
  // The test itself pops a character off `rest`, so `text` moves up to `rest` only once that
  // character has proved to be white space.
  for (std::string_view rest = text; !rest.empty() && is_white_space(pop_character(rest));) {
    text = rest;
  }
  return trim_end(text);
}

std::string_view trim_end(std::string_view text) {
  // Characters can only be popped from the front, so this notes where the last one that isn't
  // white space ends: 4 for " a b  ".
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
    // The result can differ from the input in its number of bytes, and an invalid sequence becomes
    // U+FFFD.
    append_character(lower, static_cast<char32_t>(utf8proc_tolower(character)));
  }
  return lower;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  // "a,,b" gives "a" and "" here; the "b" after the last separator is added below the loop.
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
  // Empty text and overflow set `error`. "12x" does not: reading merely stops at the "x", which
  // the check of `end` catches.
  if (error != std::errc() || end != last) {
    return std::nullopt;
  }
  return number;
}

}  // namespace corvani
