/*
 * Checks version ordering against a sorted list, and the texts that must not parse.
 */
#include "base/semver.h"

#include <gtest/gtest.h>

namespace corvani {
namespace {

TEST(Version, OrdersByPrecedenceAndThenByBuild) {
  // Numeric parts compare by value, so beta.9 precedes beta.10, even beyond 64 bits, and they
  // precede parts with letters. Builds break ties: +009 comes before +10.
  const std::vector<std::string_view> oldest_first{
      "0.9.10",         "1.0.0-9",        "1.0.0-99999999999999999999999",
      "1.0.0-1a",       "1.0.0-beta",     "1.0.0-beta.3",
      "1.0.0-beta.3.1", "1.0.0-beta.9",   "1.0.0-beta.9+7",
      "1.0.0-beta.10",  "1.0.0-beta.x-y", "1.0.0-rc.1",
      "1.0.0",          "1.0.0+009",      "1.0.0+10",
      "1.0.0+a-b",      "1.0.1-0",        "1.2.0",
      "1.10.0",         "2.0.0",
  };
  for (std::size_t i = 0; i < oldest_first.size(); ++i) {
    for (std::size_t j = 0; j < oldest_first.size(); ++j) {
      // Compares all pairs in both directions, and each version with itself, by their places in
      // the list.
      EXPECT_EQ(parse_version(oldest_first[i]).value() <=> parse_version(oldest_first[j]).value(),
                i <=> j)
          << oldest_first[i] << " against " << oldest_first[j];
    }
  }
}

TEST(Version, RefusesWhatIsNotOne) {
  // The last one is 2^64, one more than a 64-bit number holds.
  for (const std::string_view text :
       {"", "1.0", "1.0.0.0", "v1.0.0", "1.0.0 ", "01.0.0", "1.+0.0", "1.0.0-", "1.0.0-a..b",
        "1.0.0-01", "1.0.0+", "1.0.0+a+b", "1.0.0-a/b", "18446744073709551616.0.0"}) {
    EXPECT_FALSE(parse_version(text)) << text;
  }
}

}  // namespace
}  // namespace corvani
