/*
 * Decodes, encodes, repairs and measures UTF-8. One function judges the bytes, and the functions
 * that read text reach it by popping a character or by measuring the valid start, so they agree on
 * where a character ends and on what is invalid. Reading works on views and copies nothing; only
 * appending and repairing write to a string.
 */
#include "base/utf8.h"

#include <optional>

namespace corvani {
namespace {

// `length` is at least 1 even without a character, so a loop that moves on by it comes to an end.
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
  // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only begin overlong forms, and a
  // lead above 0xF4 would pass U+10FFFF.
  if (lead < 0xC2 || lead > 0xF4) {
    return {std::nullopt, 1};
  }
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The second byte's range rules out overlong forms, surrogates and anything past U+10FFFF.
  unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  // Keeps the lead's own bits: five, four or three of them for a length of 2, 3 or 4. For E2 82 AC
  // that is 0x2, and the loop makes it 0x82 and then 0x20AC.
  char32_t character = lead & (0x7FU >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // Past the end, 0 stands in and is below any `low`, so a character cut short is invalid and as
    // long as the bytes that are there: 2 for E2 82.
    const unsigned next = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    if (next < low || next > high) {
      return {std::nullopt, i};
    }
    character = character << 6U | (next & 0x3FU);
    // Only the second byte has a narrower range; later ones may be anything from 0x80 to 0xBF.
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

}  // namespace

char32_t pop_character(std::string_view& text) {
  const auto [character, length] = decode(text);
  text.remove_prefix(length);
  return character.value_or(kReplacementCharacter);
}

void append_character(std::string& text, char32_t character) {
  const auto byte = [&text](unsigned value) { text += static_cast<char>(value); };
  if (character >= 0xD800 && character <= 0xDFFF) {
    character = kReplacementCharacter;  // A surrogate stands for nothing on its own.
  }
  // A value of 0x110000 or more fits no branch and appends nothing.
  if (character < 0x80) {
    byte(character);
  } else if (character < 0x800) {
    byte(0xC0U | character >> 6U);
    byte(0x80U | (character & 0x3FU));
  } else if (character < 0x10000) {
    byte(0xE0U | character >> 12U);
    byte(0x80U | (character >> 6U & 0x3FU));
    byte(0x80U | (character & 0x3FU));
  } else if (character < 0x110000) {
    byte(0xF0U | character >> 18U);
    byte(0x80U | (character >> 12U & 0x3FU));
    byte(0x80U | (character >> 6U & 0x3FU));
    byte(0x80U | (character & 0x3FU));
  }
}

bool is_valid_utf8(std::string_view bytes) { return valid_prefix_length(bytes) == bytes.size(); }

std::string to_valid_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t valid = valid_prefix_length(bytes);
    text += bytes.substr(0, valid);
    bytes.remove_prefix(valid);
    // What is left now starts with an invalid sequence, so the pop gives U+FFFD. That takes three
    // bytes, so the text can outgrow what was reserved.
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

std::string_view first_bytes(std::string_view text, std::size_t bytes) {
  std::string_view rest = text;
  std::size_t kept = 0;
  while (!rest.empty()) {
    pop_character(rest);
    // Where the character just popped ends. For "aé" and a limit of 2, "a" ends at 1 and "é" at 3,
    // so only "a" is kept.
    const std::size_t with_next = text.size() - rest.size();
    if (with_next > bytes) {
      break;
    }
    kept = with_next;
  }
  return text.substr(0, kept);
}

}  // namespace corvani
