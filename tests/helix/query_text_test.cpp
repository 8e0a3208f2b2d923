/*
 * Compares three encoders for request text with written-out results. encode_query_text escapes
 * reserved characters and also breaks up command words, encode_path does the same but leaves
 * slashes alone, and percent_encode spares more punctuation and leaves command words whole.
 */
#include "helix/query_text.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace corvani::helix {
namespace {

using Cases = std::vector<std::pair<std::string_view, std::string_view>>;

// A command word is broken by escaping its first letter, so research becomes re%73earch. The match
// heeds case, which leaves Status Quo whole, and a percent sign in the input is escaped too, so a
// ready-made %73earch comes out as %2573earch.
TEST(QueryText, BreaksUpEveryCommandWord) {
  for (const auto& [text, encoded] : Cases{
           {"abc", "abc"},
           {"a b&c", "a%20b%26c"},
           {"Café", "Caf%C3%A9"},
           {"research", "re%73earch"},
           {"Status Quo", "Status%20Quo"},
           {"statusstatus", "%73tatus%73tatus"},
           {"playalbums", "%70layalbums"},
           {"listplaylists", "%6Cistplaylists"},
           {"100%/x?y=#~_.-", "100%25%2Fx%3Fy%3D%23~_.-"},
           {"%73earch", "%2573earch"},
           {"vTunerPlaySearchItem", "%76TunerPlaySearchItem"},
           {"getWebInfo&getWebDebug", "%67etWebInfo%26%67etWebDebug"},
       }) {
    EXPECT_EQ(encode_query_text(text), encoded) << text;
  }
}

// Doubling the word puts two occurrences side by side, and the inner loop also catches a different
// word that overlaps the broken one.
TEST(QueryText, NoCommandWordSurvivesEncoding) {
  for (const std::string_view word : kQueryCommandWords) {
    const std::string encoded = encode_query_text(fmt::format("a {}{} z", word, word));
    for (const std::string_view other : kQueryCommandWords) {
      EXPECT_FALSE(encoded.contains(other)) << word << " left " << other << " in " << encoded;
    }
  }
}

TEST(QueryText, PathsKeepTheirSlashes) {
  for (const auto& [path, encoded] : Cases{
           {"/usba/My Music/", "/usba/My%20Music/"},
           {"/usba/search", "/usba/%73earch"},
           {"//a//", "//a//"},
           {"", ""},
       }) {
    EXPECT_EQ(encode_path(path), encoded) << path;
  }
}

TEST(QueryText, HelixValuesKeepPathCharacters) {
  for (const auto& [text, encoded] : Cases{
           {"Living Room", "Living%20Room"},
           {"/sdcard/a&b.mp3", "/sdcard/a%26b.mp3"},
           {"R&B + Soul?", "R%26B%20%2B%20Soul%3F"},
           {"search", "search"},
           {"!$'()*,-./:;@_~", "!$'()*,-./:;@_~"},
           {"\"#%<=>[\\]^`{|}\x7F\t", "%22%23%25%3C%3D%3E%5B%5C%5D%5E%60%7B%7C%7D%7F%09"},
           {"é", "%C3%A9"},
       }) {
    EXPECT_EQ(percent_encode(text), encoded) << text;
  }
}

}  // namespace
}  // namespace corvani::helix
