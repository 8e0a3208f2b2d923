/*
 * Checks the text helpers on tables of input and expected output, with the odd bytes, spaces and
 * digits at the edges of what they accept.
 */
#include "base/text.h"

#include <gmock/gmock.h>

namespace corvani {
namespace {

using Cases = std::vector<std::pair<std::string_view, std::string_view>>;

TEST(Text, EachInvalidSequenceBecomesOneReplacementCharacter) {
  // A sequence cut short gives one replacement in all, as \xE2\x82 does. Where the second byte
  // already rules the sequence out, as in overlong forms, surrogates and values past U+10FFFF,
  // each byte gives its own.
  for (const auto& [bytes, text] : Cases{
           {"Zoë 🎵", "Zoë 🎵"},
           {"a\xFFz", "a\uFFFDz"},
           {"\xF0\x9F\x8E", "\uFFFD"},
           {"\xE2\x82z", "\uFFFDz"},
           {"\xC0\x80", "\uFFFD\uFFFD"},
           {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
           {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
       }) {
    EXPECT_EQ(to_valid_utf8(bytes), text);
    // Text counts as valid exactly when the conversion leaves it unchanged.
    EXPECT_EQ(is_valid_utf8(bytes), bytes == text);
  }
}

TEST(Text, AppendsEachCharacterAsItsUtf8Bytes) {
  // Covers encodings of one to four bytes.
  for (const auto& [character, bytes] : std::vector<std::pair<char32_t, std::string_view>>{
           {U'a', "a"},
           {U'\u00EB', "\xC3\xAB"},
           {U'\uFFFF', "\xEF\xBF\xBF"},
           {U'\U0001F3B5', "\xF0\x9F\x8E\xB5"},
           {0xD800, "\uFFFD"},  // Half of a pair stands for nothing.
       }) {
    std::string text = "<";
    append_character(text, character);
    EXPECT_EQ(text, "<" + std::string(bytes)) << static_cast<std::uint32_t>(character);
  }
}

TEST(Text, TrimsUnicodeWhiteSpaceOnly) {
  // U+200B and \x1F look like blanks but lack Unicode's white space property, so they stay.
  for (const auto& [text, trimmed] : Cases{
           {"\u3000\t a b\u00A0\u2028\xC2\x85", "a b"},
           {" \r\n", ""},
           {"\u200Ba\x1F", "\u200Ba\x1F"},
       }) {
    EXPECT_EQ(trim(text), trimmed);
  }
}

TEST(Text, WorksInCharactersNotBytes) {
  // Two characters here are six bytes, 2 for "ë" and 4 for the note.
  EXPECT_EQ(first_characters("ë🎵z", 2), "ë🎵");
  EXPECT_EQ(count_characters("ë🎵z"), 3U);
  EXPECT_EQ(to_lower("ÉCOLE Я"), "école я");
}

TEST(Text, UnsignedNumbersAreDigitsAfterAnOptionalPlus) {
  EXPECT_EQ(parse_unsigned("+080"), 80U);
  // The last is 2^64, which must be refused and not wrap round to 0.
  for (const auto* refused : {"", "+", "++1", "-1", " 1", "1.0", "18446744073709551616"}) {
    EXPECT_EQ(parse_unsigned(refused), std::nullopt) << refused;
  }
}

}  // namespace
}  // namespace corvani
