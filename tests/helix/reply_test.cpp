/*
 * Covers the reading of a unit's reply in two stages. reply_json turns the body into one JSON
 * value or a BadReply error, and the value helpers then pull text, numbers, flags, addresses and
 * lines out of its members. The helpers are lenient in different ways, so the tables mark where
 * each one stops accepting input. Two tests use very large objects to check that parsing stays
 * complete and fast.
 */
#include "helix/reply.h"

#include <gmock/gmock.h>

#include "helix/client/unit_client.h"

namespace corvani::helix {
namespace {

Json json(std::string_view text) { return parse_json(text).value(); }

// Text after the value is refused as firmly as a value cut short. Nesting is bounded as well: 129
// open brackets fail although they are properly closed.
TEST(Reply, IsOneJsonValue) {
  for (const auto* refused : {"", "{} x", "<html></html>", R"({"a":)", "[1,2"}) {
    EXPECT_EQ(reply_json(refused), std::unexpected(CommandError(CommandError::BadReply{})))
        << refused;
  }
  EXPECT_EQ(reply_json(" {} "), Json(JsonObject()));
  EXPECT_FALSE(reply_json(std::string(129, '[') + std::string(129, ']')));
}

// FF can never occur in UTF-8, and C3 opens a two-byte sequence that the closing quote does not
// continue. Each becomes one U+FFFD, and the quote must not be swallowed with C3, or the string
// would never end.
TEST(Reply, InvalidUtf8BecomesReplacementCharacters) {
  const auto value = reply_json("{\"track\":\"a\xFF\xC3\"}").value();
  EXPECT_EQ(value_text(member(value, "track")), "a\uFFFD\uFFFD");
}

TEST(Reply, ALargeObjectOfSmallMembersReadsWhole) {
  constexpr std::size_t kMembers = 200000;  // About 4 MiB.
  std::string body = "{";
  for (std::size_t i = 0; i < kMembers; ++i) {
    body += fmt::format(R"("key{}":{{"n":{}}},)", i, i);
  }
  // Overwrites the comma left by the last member.
  body.back() = '}';
  const auto value = reply_json(body).value();
  EXPECT_EQ(value.get_object().size(), kMembers);
  EXPECT_EQ(value.get_object().begin()->key(), "key0");
  EXPECT_EQ(if_unsigned(member(member(value, "key199999"), "n")), 199999U);
}

// An object of about `bytes` bytes, of members holding one digit each.
std::string object_of_size(std::size_t bytes) {
  // The size is tested before a member is added, so the result can run past `bytes` by part of one
  // member. `bytes` must be at least 2: with no member added, the last line would overwrite the
  // opening brace.
  std::string body = "{";
  for (std::size_t i = 0; body.size() < bytes; ++i) {
    body += fmt::format(R"("k{}":{},)", i, i % 10);
  }
  body.back() = '}';
  return body;
}

// Compares two sizes on the same machine instead of setting a fixed time. The bound of 48 leaves
// three times the proportional cost as slack for noise.
TEST(Reply, TakesTimeInProportionToItsSizeHoweverManyMembersItHas) {
  const std::string small = object_of_size(kUnitReplyLimit / 16);
  const std::string large = object_of_size(kUnitReplyLimit);
  const auto read = [](const std::string& body) {
    const auto started = Clock::now();
    EXPECT_TRUE(reply_json(body));
    return Clock::now() - started;
  };
  // The faster of two rounds, taken in turns, so that a busy moment of the machine counts less.
  auto fastest_small = Clock::duration::max();
  auto fastest_large = Clock::duration::max();
  for (int round = 0; round < 2; ++round) {
    fastest_small = std::min(fastest_small, read(small));
    fastest_large = std::min(fastest_large, read(large));
  }
  // Sixteen times the size. Looking through the members again for each new one would take some 256
  // times as long.
  EXPECT_LT(fastest_large, 48 * fastest_small)
      << std::chrono::duration_cast<Duration>(fastest_small).count() << " ms, then "
      << std::chrono::duration_cast<Duration>(fastest_large).count() << " ms";
}

// No text comes from a blank string, a boolean, a list or a missing key, nor from 1e999, which is
// too large for a double. A whole number written as 2.0 keeps its fraction.
TEST(ReplyValues, TextIsTrimmedAndNumbersAreWrittenOut) {
  const Json values = json(
      R"({"blank":"  ","abba":" Abba & Co ","five":5,"minus":-3,"half":0.5,"huge":1e999,
          "whole":2.0,"yes":true,"list":["a"],"entity":"&amp;"})");
  EXPECT_EQ(value_text(member(values, "blank")), std::nullopt);
  EXPECT_EQ(value_text(member(values, "abba")), "Abba & Co");
  EXPECT_EQ(value_text(member(values, "five")), "5");
  EXPECT_EQ(value_text(member(values, "minus")), "-3");
  EXPECT_EQ(value_text(member(values, "half")), "0.5");
  EXPECT_EQ(value_text(member(values, "whole")), "2.0");
  EXPECT_EQ(value_text(member(values, "huge")), std::nullopt);
  EXPECT_EQ(value_text(member(values, "yes")), std::nullopt);
  EXPECT_EQ(value_text(member(values, "list")), std::nullopt);
  EXPECT_EQ(value_text(member(values, "missing")), std::nullopt);
  EXPECT_EQ(value_text(member(values, "entity")), "&amp;");
  EXPECT_EQ(value_text_decoded(member(values, "entity")), "&");
  EXPECT_EQ(value_text_decoded(&values.get_object().at("abba")), "Abba & Co");
}

// Trimming removes the plain space at the end, but the entity is not yet a blank at that point, so
// what it decodes to stays in front.
TEST(ReplyValues, DecodingComesAfterTrimming) {
  const Json padded = json(R"("&nbsp;Jazz ")");
  EXPECT_EQ(value_text_decoded(&padded), " Jazz");
}

// The text must be a decimal number in full once trimmed: "1e" and "1 000" give nothing. Too small
// a number rounds to 0, while too large a one is refused, as are the words for infinity.
TEST(ReplyValues, NumbersMayComeAsDecimalText) {
  using Cases = std::vector<std::pair<std::string_view, std::optional<double>>>;
  for (const auto& [text, number] : Cases{
           {R"(" 42 ")", 42},  {R"("1e3")", 1000}, {R"("-2.5")", -2.5},
           {R"("+.5")", 0.5},  {R"("5.")", 5},     {R"("1E-2")", 0.01},
           {"7", 7},           {"-0.25", -0.25},   {R"("1e-999")", 0.0},
           {R"("inf")", {}},   {R"("NaN")", {}},   {R"("")", {}},
           {R"(".")", {}},     {R"("1e")", {}},    {R"("0x10")", {}},
           {R"("1 000")", {}}, {R"("1e999")", {}}, {R"("infinity")", {}},
           {"1e999", {}},      {"true", {}},       {"null", {}},
           {"[1]", {}},
       }) {
    const Json value = json(text);
    EXPECT_EQ(value_number(&value), number) << text;
  }
  EXPECT_EQ(value_number(nullptr), std::nullopt);
}

// Text is trimmed and compared without regard to case, but "00", "no" and "off" still count as
// true. Arrays and objects are false even when they hold something.
TEST(ReplyValues, FlagsAreFalseOnlyForNothingZeroAndFalse) {
  using Cases = std::vector<std::pair<std::string_view, bool>>;
  for (const auto& [text, flag] : Cases{
           {R"("FALSE")", false},
           {R"(" 0 ")", false},
           {R"("")", false},
           {"0", false},
           {"0.0", false},
           {"null", false},
           {"[1]", false},
           {"{}", false},
           {"false", false},
           {R"("no")", true},
           {R"("00")", true},
           {R"("1")", true},
           {"2", true},
           {"-1", true},
           {"true", true},
           {R"("off")", true},
       }) {
    const Json value = json(text);
    EXPECT_EQ(value_flag(&value), flag) << text;
  }
  EXPECT_FALSE(value_flag(nullptr));
}

TEST(ReplyValues, WebAddressesBeginWithTheSchemeInSmallLetters) {
  using Cases = std::vector<std::pair<std::string_view, std::optional<std::string>>>;
  for (const auto& [text, address] : Cases{
           {R"(" http://a/b.png ")", "http://a/b.png"},
           {R"("https://a")", "https://a"},
           {R"("http://")", "http://"},
           {R"("HTTP://a")", {}},
           {R"("ftp://a")", {}},
           {R"("/art.jpg")", {}},
       }) {
    const Json value = json(text);
    EXPECT_EQ(value_http_url(&value), address) << text;
  }
}

// A GB suffix is dropped, while "1.2 TB" does not read and the search moves on. A negative number
// ends the search instead: minus before ten gives nothing, not 10.
TEST(ReplyValues, SizesTakeTheFirstKeyThatReads) {
  const Json info = json(
      R"({"gb":"931.5 GB","gbb":"12Gb","tb":"1.2 TB","minus":-5,"ten":10,"minusText":" -7 B",
          "zero":"0","flag":true})");
  EXPECT_EQ(first_number_of(info, {"gb"}), 931.5);
  EXPECT_EQ(first_number_of(info, {"gbb"}), 12);
  EXPECT_EQ(first_number_of(info, {"tb", "flag", "missing", "ten"}), 10);
  EXPECT_EQ(first_number_of(info, {"minus", "ten"}), std::nullopt);
  EXPECT_EQ(first_number_of(info, {"minusText", "ten"}), std::nullopt);
  EXPECT_EQ(first_number_of(info, {"zero"}), 0);
  EXPECT_EQ(first_number_of(info, {"tb"}), std::nullopt);
  EXPECT_EQ(first_number_of(json("[1]"), {"0"}), std::nullopt);
}

// Differs from value_flag, which takes 0.0, "0" and null as false.
TEST(ReplyValues, OnlyFalseAndTheIntegerZeroAreInactive) {
  for (const auto* text : {"false", "0"}) {
    EXPECT_FALSE(active_flag(json(text))) << text;
  }
  for (const auto* text : {"true", "0.0", R"("0")", "null", "[]", "{}", "-1"}) {
    EXPECT_TRUE(active_flag(json(text))) << text;
  }
}

// Blanks are cut at the end of a line only, entities stay undecoded, and an element that is not
// text is written out as JSON.
TEST(ReplyValues, LinesKeepTheirIndentAndSkipBlanks) {
  const Json lines = json(R"(["  started  ", "", " \t", 42, {"a":1}, "&amp;"])");
  EXPECT_THAT(value_lines(lines.get_array()),
              testing::ElementsAre("  started", "42", R"({"a":1})", "&amp;"));
}

}  // namespace
}  // namespace corvani::helix
