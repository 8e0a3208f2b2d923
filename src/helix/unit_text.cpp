/*
 * Rewrites a text one character at a time: `sanitize_unit_text` takes characters off the front of
 * its view until it is empty, and `append_plain` adds the plain form of each, if it has one, to
 * the result.
 */
#include "helix/unit_text.h"

#include "base/text.h"

namespace corvani::helix {
namespace {

void append_plain(std::string& plain, char32_t character) {
  switch (character) {
    case U'\u00A0':
    case U'\u2009':
    case U'\u200B':
      plain += ' ';
      return;
    case U'\u2010':
    case U'\u2013':
    case U'\u2014':
    case U'\u2212':
      plain += '-';
      return;
    case U'\u2018':
    case U'\u2019':
    case U'\u201A':
    case U'\u2032':
      plain += '\'';
      return;
    case U'\u201C':
    case U'\u201D':
    case U'\u201E':
    case U'\u2033':
      plain += '"';
      return;
    case U'\u2026':
      plain += "...";
      return;
    default:
      if (!is_control(character)) {
        append_character(plain, character);
      }
  }
}

}  // namespace

std::string sanitize_unit_text(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  while (!text.empty()) {
    append_plain(plain, pop_character(text));
  }
  // Trimmed last, as a no-break space at either end becomes a plain one in the loop.
  return std::string(trim(plain));
}

}  // namespace corvani::helix
