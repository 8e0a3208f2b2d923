/*
 * Checks how a MusicBrainz reply becomes a list of matches, working on JSON values without a
 * network. Replies are parsed from literal text or built with release() and reply_of(), after
 * which a test changes the one field it is about. Parts that are missing or of the wrong type lead
 * to empty values or a skipped release, not to an error. At this stage a match's cover holds the
 * release id, not an address.
 */
#include "commands/musicbrainz/disc_match.h"

#include <gmock/gmock.h>

namespace corvani::commands {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

constexpr std::string_view kDiscId = "wbjbST2jUHRZaB1inCyxxsL7Eqc-";

// Taking the value of a failed parse throws, so a slip in a test's JSON ends that test instead of
// passing as an empty reply.
Json parsed(std::string_view text) { return parse_json(text).value(); }

// Numbers the titles from 1. A count of 0 gives an empty list.
JsonArray titled_tracks(std::size_t count) {
  JsonArray tracks;
  for (std::size_t n = 1; n <= count; ++n) {
    tracks.push_back(json_object({{"title", "Track " + std::to_string(n)}}));
  }
  return tracks;
}

// The id is made from the title, so "Album" has the id "id-Album", which the cover test expects
// back. There is no date, no cover flag and no disc list, so tests add what they need and the
// first medium is used.
Json release(std::string_view title, std::string_view artist, std::size_t tracks = 2) {
  return json_object({
      {"id", "id-" + std::string(title)},
      {"title", title},
      {"artist-credit", JsonArray{json_object({{"name", artist}, {"joinphrase", ""}})}},
      {"media", JsonArray{json_object({{"position", 1}, {"tracks", titled_tracks(tracks)}})}},
  });
}

Json reply_of(JsonArray releases) { return json_object({{"releases", std::move(releases)}}); }

// The length must be from 10 to 40, and dots, underscores and hyphens are allowed beside letters
// and digits. "ABCDEFGHI/" has exactly ten characters, so it is the slash that rules it out, which
// also keeps an id from adding a segment to the lookup path.
TEST(DiscId, OnlyPlainCharactersOfTheRightLengthMakeADiscId) {
  for (const auto& [text, valid] : std::initializer_list<std::pair<std::string, bool>>{
           {"abc.DEF_123-x", true},
           {"ABCDEFGHIJ", true},
           {std::string(40, 'a'), true},
           {"ABCDEFGHI", false},
           {std::string(41, 'a'), false},
           {"ABCDE FGHIJ", false},
           {"ABCDEFGHIé", false},
           {"ABCDEFGHI/", false},
           {"", false},
       }) {
    EXPECT_EQ(valid_disc_id(text), valid) << text;
  }
}

// The artist is built from names and join phrases: "Orla Vey", " & ", "The Tide". The 7 is skipped
// and a missing join phrase adds nothing. For a track, the recording's title comes first, then the
// track's own if that one is blank. A track with no readable title still takes its place as an
// empty text, so the later ones keep their numbers.
TEST(DiscMatches, AReleaseBecomesAMatchWithItsYearCoverIdAndRecordingTitles) {
  const Json reply = parsed(R"({"releases": [{
      "id": " 4f2c-77 ", "title": " Night Ferry ", "date": "1997-05-21",
      "artist-credit": [{"name": "Orla Vey", "joinphrase": " & "}, {"name": "The Tide"}, 7],
      "cover-art-archive": {"front": true},
      "media": [{"position": 1, "tracks": [
        {"title": "own title", "recording": {"title": " Harbour Lights "}},
        {"title": " Low Water ", "recording": {"title": "  "}},
        {"recording": {"title": 5}},
        "not a track"]}]}]})");
  EXPECT_THAT(parse_disc_matches(reply, kDiscId),
              ElementsAre(DiscMatch{.artist = "Orla Vey & The Tide",
                                    .album = "Night Ferry",
                                    .year = "1997",
                                    .tracks = {"Harbour Lights", "Low Water", "", ""},
                                    .cover = "4f2c-77"}));
}

// The medium is found by the disc id in its list. Its position is added to the album title because
// the release has more than one medium, so the second medium gives "Album (Disc 2)" with the
// tracks "Two" and "Three".
TEST(DiscMatches, TheMediumHoldingTheDiscIsChosenAndNumberedInASet) {
  const Json two_discs = parsed(R"({"releases": [{"title": "Album", "media": [
      {"position": 1, "discs": [{"id": "other-disc-id-1"}], "tracks": [{"title": "One"}]},
      {"position": 2, "discs": [{"id": "wbjbST2jUHRZaB1inCyxxsL7Eqc-"}],
       "tracks": [{"title": "Two"}, {"title": "Three"}]}]}]})");
  EXPECT_THAT(parse_disc_matches(two_discs, kDiscId),
              ElementsAre(AllOf(Field(&DiscMatch::album, "Album (Disc 2)"),
                                Field(&DiscMatch::tracks, ElementsAre("Two", "Three")))));

  // Without a medium that holds the disc, the first one stands in.
  EXPECT_THAT(parse_disc_matches(two_discs, "someOtherDiscId"),
              ElementsAre(AllOf(Field(&DiscMatch::album, "Album (Disc 1)"),
                                Field(&DiscMatch::tracks, ElementsAre("One")))));

  // A single medium gets no number, and an empty track list does not drop the release.
  const Json one_disc = parsed(R"({"releases": [{"title": "Album", "media": [
      {"position": 1, "discs": [{"id": "wbjbST2jUHRZaB1inCyxxsL7Eqc-"}], "tracks": []}]}]})");
  EXPECT_THAT(parse_disc_matches(one_disc, kDiscId),
              ElementsAre(Field(&DiscMatch::album, "Album")));
}

// The year is the first four characters of the trimmed date. "97" is too short, a number is not a
// text, and in "é997-01" the accented letter takes two bytes, so the first four bytes hold just
// three characters.
TEST(DiscMatches, YearsComeOnlyFromFourCharacters) {
  for (const auto& [date, year] :
       std::initializer_list<std::pair<Json, std::optional<std::string>>>{
           {Json("1997-05-21"), "1997"},
           {Json(" 2003 "), "2003"},
           {Json("97"), std::nullopt},
           {Json("é997-01"), std::nullopt},
           {Json(1997), std::nullopt},
           {Json(), std::nullopt},
       }) {
    Json dated = release("Album", "Artist");
    dated.get_object()["date"] = date;
    const auto matches = parse_disc_matches(reply_of({dated}), kDiscId);
    // Stops the test if the release was dropped, since the next line reads the first match.
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].year, year) << write_json(date);
  }
}

// The flag has to be the JSON value true; the text "true" does not count. The expected cover is
// the id that release() made from the title.
TEST(DiscMatches, OnlyAFlaggedFrontCoverIsLookedFor) {
  for (const auto& [archive, cover] :
       std::initializer_list<std::pair<Json, std::optional<std::string>>>{
           {parsed(R"({"front": true})"), "id-Album"},
           {parsed(R"({"front": false})"), std::nullopt},
           {parsed(R"({"front": "true"})"), std::nullopt},
           {Json(), std::nullopt},
       }) {
    Json covered = release("Album", "Artist");
    covered.get_object()["cover-art-archive"] = archive;
    EXPECT_THAT(parse_disc_matches(reply_of({covered}), kDiscId),
                ElementsAre(Field(&DiscMatch::cover, cover)))
        << write_json(archive);
  }
}

TEST(DiscMatches, RepeatsUntitledAndMedialessReleasesAreLeftOut) {
  Json untitled_set = release("", "Artist");
  // With a second medium the title would gain a disc number. An empty title must therefore be
  // noticed before the number is added, or " (Disc 1)" would pass for a title.
  untitled_set.get_object()["media"].get_array().push_back(json_object({{"position", 2}}));
  // The second release repeats the first, since artist and title are compared without regard to
  // case and the track counts are equal. The third has 18 tracks instead of 17 and is kept as a
  // different disc.
  const Json reply = reply_of({
      release("Blue Hour", "Ana Ruiz", 17),
      release("BLUE HOUR", "ana ruiz", 17),
      release("Blue Hour", "Ana Ruiz", 18),
      untitled_set,
      parsed(R"({"title": "No media"})"),
      parsed(R"({"title": "Empty media", "media": []})"),
      Json("not a release"),
  });
  EXPECT_THAT(parse_disc_matches(reply, kDiscId),
              ElementsAre(Field(&DiscMatch::tracks, testing::SizeIs(17)),
                          Field(&DiscMatch::tracks, testing::SizeIs(18))));
}

// The limit counts entries of the reply, not matches. Of the twelve entries here the first eight
// are the text and Albums 1 to 7, which leaves seven matches.
TEST(DiscMatches, NoMoreThanEightReleasesAreLookedAt) {
  JsonArray releases;
  releases.push_back(Json("the first counts too"));
  for (int n = 1; n <= 11; ++n) {
    releases.push_back(release("Album " + std::to_string(n), "Artist"));
  }
  EXPECT_THAT(parse_disc_matches(reply_of(std::move(releases)), kDiscId), testing::SizeIs(7));
  // Neither an object in place of the release list nor a list in place of the whole reply causes
  // an error.
  EXPECT_THAT(parse_disc_matches(parsed(R"({"releases": {}})"), kDiscId), IsEmpty());
  EXPECT_THAT(parse_disc_matches(parsed("[]"), kDiscId), IsEmpty());
}

// A year or cover that is not known is written as null, so the keys are there in either case.
TEST(DiscMatches, AMatchIsWrittenWithItsKeysInOrder) {
  EXPECT_EQ(write_json(to_json(DiscMatch{.artist = "A", .album = "B", .tracks = {"C"}})),
            R"({"artist":"A","album":"B","year":null,"tracks":["C"],"cover":null})");
}

}  // namespace
}  // namespace corvani::commands
