/*
 * Checks that sanitize_unit_text turns typographic marks into ASCII, drops control characters,
 * trims the ends and puts U+FFFD for a malformed byte, and that now_millis gives a plausible time.
 */
#include "helix/unit_text.h"

#include <gmock/gmock.h>

#include "helix/clock.h"

namespace corvani::helix {
namespace {

TEST(UnitText, NamesAreMadePlain) {
  using Cases = std::vector<std::pair<std::string_view, std::string_view>>;
  // A tab vanishes, while the zero-width U+200B becomes a visible space.
  for (const auto& [text, plain] : Cases{
           {" Rock\u2019n\u2019Roll\u2026 ", "Rock'n'Roll..."},
           {"\x01\x1F\x7F\u0085", ""},
           {"A\tB\r\n", "AB"},
           {"a\u00A0b\u2009c\u200Bd", "a b c d"},
           {"\u2010\u2013\u2014\u2212", "----"},
           {"\u2018\u201A\u2032\u201C\u201D\u201E\u2033", "'''\"\"\"\""},
           {"\u00A0Zoë\u3000", "Zoë"},
           {"a\xFF", "a\uFFFD"},
       }) {
    EXPECT_EQ(sanitize_unit_text(text), plain) << text;
  }
}

TEST(UnitClock, CountsMillisecondsSince1970) {
  constexpr std::uint64_t k2024 = 1704067200000;
  const auto before = now_millis();
  EXPECT_GT(before, k2024);
  // Equality passes, as both readings can fall within one millisecond.
  EXPECT_GE(now_millis(), before);
}

}  // namespace
}  // namespace corvani::helix
