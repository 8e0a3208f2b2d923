/*
 * Checks the JSON reader and writer largely by round trips: text is parsed, written again and
 * compared as text, so that member order and the form of numbers count as well as values. The rest
 * covers refused input, building objects from C++ values and reading an enum by name.
 */
#include "base/json.h"

#include <gmock/gmock.h>

namespace corvani {
namespace {

// nested(2) is "[[]]". A depth of 128 is accepted and 129 refused.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Json, KeepsOrderAndTheFormOfNumbers) {
  // 2.0 must keep its fraction, and 18446744073709551615, the largest 64-bit unsigned number,
  // would be rounded if it passed through a double.
  for (const std::string& text : {
           std::string(R"({"z":1,"a":[931.5,2.0,-3,18446744073709551615],"m":{},"n":null})"),
           std::string(R"([0.30000000000000004,1e+21,"é\n\"\u0001"])"),
           nested(128),
       }) {
    EXPECT_EQ(write_json(parse_json(text).value()), text);
  }
  // Too large for a double, and JSON has no infinity, so it is written as null.
  EXPECT_EQ(write_json(parse_json(" [1e999] ").value()), "[null]");
}

TEST(Json, RefusesAnythingButOneValue) {
  for (const std::string text : {"", "{} x", R"({"a":)", "[1,]", "\"\xFF\""}) {
    EXPECT_FALSE(parse_json(text)) << text;
  }
  EXPECT_FALSE(parse_json(nested(129)));
}

TEST(Json, AKeyGivenTwiceKeepsItsPlaceOrIsRefused) {
  const auto* text = R"({"a":[1],"b":2,"a":{"c":3}})";
  // The later value wins but stands where the key first appeared, before "b".
  EXPECT_EQ(write_json(parse_json(text).value()), R"({"a":{"c":3},"b":2})");
  EXPECT_FALSE(parse_json(text, DuplicateKeys::refuse));
}

TEST(Json, RecordsAreWrittenInTheOrderOfTheirMembers) {
  const std::vector<std::pair<std::string, std::uint8_t>> formats{{"FLAC", 3}};
  // An empty optional is written as null, not left out; a pair becomes an array of two, and the
  // std::uint8_t a number, not a character.
  const Json record = json_object(
      {{"on", true}, {"name", "x"}, {"absent", std::optional<double>()}, {"formats", formats}});
  EXPECT_EQ(write_json(record), R"({"on":true,"name":"x","absent":null,"formats":[["FLAC",3]]})");
}

TEST(Json, ANameIsReadFromItsTableOrTheRefusalListsTheNames) {
  enum class Pace { slow, fast };
  constexpr std::array<std::pair<std::string_view, Pace>, 2> kPaces{{
      {"slow", Pace::slow},
      {"fast", Pace::fast},
  }};
  EXPECT_EQ(read_name(Json("fast"), kPaces), Pace::fast);
  // Names match by exact case, and the refusal lists them in table order.
  for (const auto& [given, refusal] : std::vector<std::pair<Json, std::string>>{
           {Json("Fast"), "unknown variant `Fast`, expected one of `slow`, `fast`"},
           {Json(1), "expected a text, expected one of `slow`, `fast`"},
       }) {
    EXPECT_EQ(read_name(given, kPaces).error(), refusal);
  }
}

}  // namespace
}  // namespace corvani
