/*
 * Feeds short JSON texts to the two status readers and compares the fields that come out. One
 * reader takes the Helix form; the other takes the B-series form together with the name of the
 * unit's CGI, from which it builds cover paths. The helpers `helix` and `b_series` supply just
 * enough members for a text to be recognised and append the caller's own, so that a case shows
 * what it is about. The later tests lay a room's status over a unit's, write a status as JSON and
 * tell a Helix reply from anything else.
 */
#include "helix/status.h"

#include <gmock/gmock.h>

namespace corvani::helix {
namespace {

// value() throws when the text doesn't parse, so a slip in a test's JSON fails that test at once.
Json json(std::string_view text) { return parse_json(text).value(); }

// A Helix status with the members that make it one, and then `extra`.
UnitStatus helix(std::string_view extra) {
  // Source, Playing and cdReady are the three members needed beside the version. `extra` goes
  // right before the closing brace, so it must be empty or begin with a comma. The doubled braces
  // are fmt's escapes for single ones.
  return status_from_helix_json(
             json(fmt::format(
                 R"({{"version":"2.1","Source":"CD","Playing":"1","cdReady":false{}}})", extra)))
      .value();
}

// The three members here are the fewest that are accepted. A test may send one of them again in
// `extra`: the later value wins, so `"random":"1"` overrides the "0" here.
UnitStatus b_series(std::string_view extra) {
  return status_from_json(
             json(fmt::format(R"({{"source":"Library","volume":"40","random":"0"{}}})", extra)),
             "b2cgi.fcgi")
      .value();
}

TEST(HelixStatus, NeedsAVersionAndThreeOfItsMembers) {
  // Beside the version there are two known members, one too few.
  EXPECT_FALSE(status_from_helix_json(json(R"({"version":"1","zone":"a","Volume":3})")));
  // A member counts by being present, so the null qfd makes the third.
  EXPECT_TRUE(status_from_helix_json(json(R"({"version":"1","zone":"a","Volume":3,"qfd":null})")));
  // Many known members don't make up for a missing version.
  EXPECT_FALSE(status_from_helix_json(json(
      R"({"zone":1,"zones":1,"Source":1,"Volume":1,"Playing":1,"SDMounted":1,"cdReady":1,
          "artFlag":1})")));
  // The names are elements of an array here, not keys of an object.
  EXPECT_FALSE(status_from_helix_json(json(R"(["version","zone","Volume","qfd"])")));
}

TEST(HelixStatus, ReadsEachMemberLeniently) {
  const auto status = helix(
      R"(,"zone":" Lounge ","zones":["Kitchen",3,"Kitchen"," ",{},"3"],"ssid":"home",
         "ip":"192.168.1.5","update":"none","SDMounted":"true","Volume":"49.5",
         "Artist":"Simon &amp; Garfunkel","Album":"Bookends","Track":"  America ",
         "qfd":"12.5","duration":2.4,"snippetRate":"0.5","station":"Jazz&#33;",
         "breadcrumbs":" Top>Jazz ","favourites":[{"name":"FIP","logo":"http://l"},"BBC"])");
  EXPECT_EQ(status.family, DeviceFamily::helix);
  EXPECT_EQ(status.version, "2.1");
  EXPECT_EQ(status.zone, "Lounge");
  // Of the six elements, the number 3 becomes text, the second Kitchen and the text "3" are
  // repeats, and the blank and the object are dropped.
  EXPECT_THAT(status.zones, testing::ElementsAre("Kitchen", "3"));
  EXPECT_EQ(status.ssid, "home");
  EXPECT_EQ(status.update, "none");
  EXPECT_TRUE(status.sd_mounted);
  EXPECT_FALSE(status.cd_ready);
  // The helper sends Playing as the text "1", which counts as true, just as "true" does for
  // SDMounted.
  EXPECT_TRUE(status.playing);
  EXPECT_EQ(status.volume, 50);
  EXPECT_EQ(status.source, "CD");
  EXPECT_EQ(status.artist, "Simon & Garfunkel");
  EXPECT_EQ(status.track, "America");
  // Kept with its fraction, unlike the duration of 2.4 below, which is rounded to 2.
  EXPECT_EQ(status.qfd_ms, 12.5);
  EXPECT_EQ(status.snippet_seconds, 2U);
  EXPECT_EQ(status.snippet_rate, 0.5);
  EXPECT_TRUE(status.radio);
  EXPECT_EQ(status.station, "Jazz!");
  EXPECT_EQ(status.breadcrumbs, "Top>Jazz");
  // An object brings its name and logo; a bare text becomes a station with a name and nothing
  // else.
  EXPECT_THAT(status.favourites,
              testing::ElementsAre(RadioEntry{"FIP", {}, "http://l", RadioEntryKind::station},
                                   RadioEntry{"BBC", {}, {}, RadioEntryKind::station}));
  // Unknown, which is not the same as off.
  EXPECT_EQ(status.shuffle, std::nullopt);
  EXPECT_FALSE(status.seekable);
}

TEST(HelixStatus, VolumeAndSnippetAreClampedAndRounded) {
  using Volumes = std::vector<std::pair<std::string_view, std::optional<std::uint8_t>>>;
  // 150 is capped at 100 and -3 raised to 0. The text "49.5" is read as a number and rounds up to
  // 50, while 0.4 rounds down to 0. Text without a number gives no volume.
  for (const auto& [volume, read] :
       Volumes{{"150", 100}, {"-3", 0}, {"\"49.5\"", 50}, {"0.4", 0}, {"\"loud\"", {}}}) {
    EXPECT_EQ(helix(fmt::format(R"(,"Volume":{})", volume)).volume, read) << volume;
  }
  using Durations = std::vector<std::pair<std::string_view, std::optional<std::uint32_t>>>;
  // A negative duration is unknown, not raised to 0 as a volume would be, while 0 itself is kept.
  // A half rounds up, so 2.5 gives 3, and 1e12 doesn't fit in 32 bits and stops at the largest
  // value.
  for (const auto& [duration, read] :
       Durations{{"-1", {}}, {"2.4", 2}, {"2.5", 3}, {"0", 0}, {"1e12", UINT32_MAX}}) {
    EXPECT_EQ(helix(fmt::format(R"(,"duration":{})", duration)).snippet_seconds, read) << duration;
  }
  // A rate of 0 is treated as no rate.
  EXPECT_EQ(helix(R"(,"snippetRate":0)").snippet_rate, std::nullopt);
  EXPECT_FALSE(helix("").radio);
}

TEST(HelixStatus, CoverIsOnTheUnitOrOnTheWeb) {
  struct Case {
    std::string_view members;
    std::optional<std::string> path;
    std::optional<std::string> web;
  };
  for (const auto& [members, path, web] : std::vector<Case>{
           {R"(,"artFlag":false,"artUrl":"/art/a.jpg")", {}, {}},
           {R"(,"artFlag":"1","artUrl":"/art/a.jpg")", "/art/a.jpg", {}},
           {R"(,"artFlag":1,"artUrl":"http://10.0.0.9/art/b.jpg","ip":"10.0.0.9")",
            "/art/b.jpg",
            {}},
           {R"(,"artFlag":1,"artUrl":"http://10.0.0.8/art/b.jpg","ip":"10.0.0.9")",
            {},
            "http://10.0.0.8/art/b.jpg"},
           {R"(,"artFlag":1,"artUrl":"http://192.168.1.2/c.jpg")", "/c.jpg", {}},
           {R"(,"artFlag":1,"artUrl":"https://covers.example/d.jpg")",
            {},
            "https://covers.example/d.jpg"},
           {R"(,"artFlag":1,"artUrl":"ftp://covers.example/d.jpg")", {}, {}},
           {R"(,"artFlag":1,"artUrl":"/art/")", {}, {}},
       }) {
    const auto status = helix(members);
    EXPECT_EQ(status.art_path, path) << members;
    EXPECT_EQ(status.art_web, web) << members;
  }
}

TEST(BSeriesStatus, NeedsThreeOfItsMembers) {
  EXPECT_TRUE(status_from_json(json(R"({"source":1,"volume":1,"random":1})"), "b2cgi.fcgi"));
  // Two known members are too few, and the array below has three elements but no members.
  EXPECT_FALSE(status_from_json(json(R"({"trackid":1,"albumid":1})"), "b2cgi.fcgi"));
  EXPECT_FALSE(status_from_json(json(R"([1,2,3])"), "b2cgi.fcgi"));
}

TEST(BSeriesStatus, TimesOfATrack) {
  struct Case {
    std::string_view members;
    std::optional<double> position, length, remaining;
  };
  // A position past the end is held to the length, so 250 of 200 gives 200, but a negative one is
  // unknown. A timeLeft of 0 at the start of a track is not taken as the remaining time. Without a
  // usable length there is no position either, though the remaining 5 is kept.
  for (const auto& [members, position, length, remaining] : std::vector<Case>{
           {R"(,"duration":"200","timeLeft":150,"timeIntoTrack":"50")", 50, 200, 150},
           {R"(,"duration":200,"timeIntoTrack":250)", 200, 200, {}},
           {R"(,"duration":200,"timeIntoTrack":0,"timeLeft":0)", 0, 200, {}},
           {R"(,"duration":200,"timeIntoTrack":-1)", {}, 200, {}},
           {R"(,"duration":0,"timeIntoTrack":10,"timeLeft":5)", {}, {}, 5},
       }) {
    const auto status = b_series(members);
    EXPECT_EQ(status.position, position) << members;
    EXPECT_EQ(status.length, length) << members;
    EXPECT_EQ(status.remaining, remaining) << members;
    // Seeking is offered exactly when the position is known.
    EXPECT_EQ(status.seekable, position.has_value()) << members;
  }
}

TEST(BSeriesStatus, AStationHasNoTimesAndShowsItsLogo) {
  const auto status = b_series(
      R"(,"station":"Radio &amp; Co","duration":200,"timeIntoTrack":10,"logo":"http://l/x.png",
         "albumid":1000000)");
  // With no track sent, the station's name takes its place, with its HTML entities decoded.
  EXPECT_EQ(status.track, "Radio & Co");
  // The duration and position were sent, but a station drops them.
  EXPECT_EQ(status.length, std::nullopt);
  EXPECT_FALSE(status.seekable);
  // The logo and the album's cover don't exclude each other: both fields are filled.
  EXPECT_EQ(status.art_web, "http://l/x.png");
  EXPECT_EQ(status.art_path, "/b2cgi.fcgi?getAlbumArt&id=1000000");
  // The logo has to be a full web address; a bare path is ignored.
  EXPECT_EQ(b_series(R"(,"station":"R","logo":"/x.png")").art_web, std::nullopt);
  EXPECT_EQ(b_series(R"(,"station":"R","track":"Song")").track, "Song");
  // Without a station the logo isn't used at all.
  EXPECT_EQ(b_series(R"(,"logo":"http://l/x.png")").art_web, std::nullopt);
}

TEST(BSeriesStatus, CoverComesFromAnAlbumId) {
  using Cases = std::vector<std::pair<std::string_view, std::optional<std::string>>>;
  // Ids from 1000000 up to but not including 2000000 have a cover. A fraction is cut off, not
  // rounded: 1500000.7 asks for 1500000.
  for (const auto& [album_id, path] : Cases{
           {"1000000", "/b2cgi.fcgi?getAlbumArt&id=1000000"},
           {"\"1500000.7\"", "/b2cgi.fcgi?getAlbumArt&id=1500000"},
           {"999999", {}},
           {"2000000", {}},
       }) {
    EXPECT_EQ(b_series(fmt::format(R"(,"albumid":{})", album_id)).art_path, path) << album_id;
  }
}

TEST(BSeriesStatus, ShuffleIsUnknownWithoutRandom) {
  // The helper sends random as "0", so shuffle is known to be off here.
  EXPECT_EQ(b_series("").shuffle, false);
  EXPECT_EQ(b_series(R"(,"random":"1")").shuffle, true);
  // trackid stands in for random as the third member, which keeps the status valid while leaving
  // shuffle unknown.
  const auto status =
      status_from_json(json(R"({"source":1,"volume":1,"trackid":1})"), "b2gci.fcgi");
  EXPECT_EQ(status->shuffle, std::nullopt);
  EXPECT_THAT(write_json(to_json(*status)), testing::HasSubstr(R"("shuffle":null)"));
  EXPECT_TRUE(status->radio);
  EXPECT_EQ(status->family, DeviceFamily::b_series);
}

TEST(BSeriesStatus, ARoomsStatusIsLaidOverTheUnits) {
  // The room member is a placeholder with another member after it, so that the check of `raw`
  // below can tell replacing it in place from adding it at the end.
  const auto own = b_series(
      R"(,"track":"Own","artist":"A","volume":30,"duration":100,"timeIntoTrack":5,"playing":1,
         "sonosRoom":1,"after":2)");
  const auto merged = merge_status_json(
      own, json(R"({"playing":"false","artist":"B &amp; C","art":"http://10.0.0.9:80/art.jpg"})"),
      "10.0.0.9");
  EXPECT_FALSE(merged.playing);
  // The room named no track, and the unit's own must not show in its place. The position goes the
  // same way.
  EXPECT_EQ(merged.track, std::nullopt);
  EXPECT_EQ(merged.artist, "B & C");
  // The volume does fall back to the unit's own when the room sends none.
  EXPECT_EQ(merged.volume, 30);
  EXPECT_EQ(merged.position, std::nullopt);
  EXPECT_FALSE(merged.seekable);
  // The cover's host is the one passed as the third argument, so just the path is kept.
  EXPECT_EQ(merged.art_path, "/art.jpg");
  // The room's reply is stored as it was sent, with the entity in the artist still encoded.
  EXPECT_THAT(write_json(merged.raw),
              testing::EndsWith(R"("sonosRoom":{"playing":"false","artist":"B &amp; C",)"
                                R"("art":"http://10.0.0.9:80/art.jpg"},"after":2})"));

  EXPECT_EQ(merge_status_json(own, json(R"({"volume":"7","art":"https://w/a.jpg"})"), "h").art_web,
            "https://w/a.jpg");
  EXPECT_EQ(merge_status_json(own, json(R"({"volume":"7"})"), "h").volume, 7);
  // A reply that isn't an object leaves the unit's status as it was.
  EXPECT_EQ(merge_status_json(own, json("[1]"), "h"), own);
}

TEST(UnitStatus, JsonListsTheThirtyKeysInOrder) {
  const auto status = b_series("");
  const auto written = to_json(status);
  std::vector<std::string_view> keys;
  // The keys are views into `written`, which must stay alive and unchanged while they are
  // compared.
  for (const auto& entry : written.get_object()) {
    keys.push_back(entry.key());
  }
  EXPECT_THAT(
      keys, testing::ElementsAre("family", "version", "zone", "zones", "ssid", "ip", "update",
                                 "sdMounted", "cdReady", "playing", "volume", "source", "artist",
                                 "album", "track", "artPath", "artWeb", "qfdMs", "snippetSeconds",
                                 "snippetRate", "radio", "station", "breadcrumbs", "favourites",
                                 "shuffle", "position", "length", "remaining", "seekable", "raw"));
  // An unknown single value is written as null, an unknown list as an empty array.
  EXPECT_THAT(write_json(written),
              testing::StartsWith(R"({"family":"bSeries","version":null,"zone":null,"zones":[],)"));
  EXPECT_THAT(write_json(written),
              testing::EndsWith(R"("raw":{"source":"Library","volume":"40","random":"0"}})"));
}

TEST(StatusReply, AnythingButAHelixStatusIsNoUnit) {
  const DeviceAddr address{"10.0.0.2", 80};
  const CommandError not_a_helix = CommandError::NotAHelix{address};
  // A web page, an empty body, a valid B-series status and text that doesn't parse all end in the
  // same error, which carries the address that was asked.
  for (const auto* body :
       {"<html><body>Router</body></html>", "", R"({"source":1,"volume":1,"random":1})",
        "{\"version\":\"1\",\"zone\":\"\xFF\",\"Volume\":1,\"qfd\":1"}) {
    EXPECT_EQ(parse_status_reply(body, address), std::unexpected(not_a_helix)) << body;
  }
  const auto status =
      parse_status_reply(R"( {"version":"1","zone":"a","Volume":3,"qfd":1} )", address);
  ASSERT_TRUE(status);
  // The spaces around the reply are accepted and don't reach `raw`.
  EXPECT_EQ(write_json(status->raw), R"({"version":"1","zone":"a","Volume":3,"qfd":1})");
}

}  // namespace
}  // namespace corvani::helix
