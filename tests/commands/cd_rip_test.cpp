/*
 * Follows a CD rip on a simulated B3, from looking up names for the disc to the album in the
 * library. The page's names are cleaned, checked and uploaded as one form part; if the unit
 * refuses that upload, a lookup match chosen by its index can take its place. The tests read the
 * recorded requests to tell a refusal made beforehand from a failure of the unit, and read woken()
 * because a refused rip still wakes the session while unreadable arguments don't.
 */
#include "commands/cd_rip.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "commands/unit_fixture.h"
#include "helix/client/probe.h"
#include "support/log_capture.h"
#include "support/tasks.h"

namespace corvani::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kNotHere =
    R"(failure:{"code":"invalid","message":"The Helix doesn't do that."})";

// The rip goes in as raw JSON, so a test can pass any shape. Doubled braces are how fmt writes a
// single one.
std::string rip_call(std::string_view rip) { return fmt::format(R"({{"rip": {}}})", rip); }

// The message is inserted without escaping, so it must not contain quotes or backslashes.
std::string refused(std::string_view message) {
  return fmt::format(R"(failure:{{"code":"invalid","message":"{}"}})", message);
}

using CdRip = UnitCommandsTest;

TEST_F(CdRip, MatchesPassTheUnitsOwnLookupOnAsItCame) {
  connect({.family = sim::Family::b3});
  EXPECT_THAT(
      answer_to(PageCall("vevidoz_cd_matches")),
      testing::StartsWith(R"([{"artist":"Wenna Calloway","album":"Songs from the Slipway",)"));
  // "As it came" holds for the content, not the spelling: the spaces go and 2.50 becomes 2.5, but
  // "b" stays ahead of "a" and "&amp;" isn't decoded. The second reply isn't JSON at all.
  for (
      const auto& [reply, answer] : std::vector<std::pair<std::string, std::string>>{
          {R"( {"b": 1, "a": [ 2.50, "&amp;" ]} )", R"({"b":1,"a":[2.5,"&amp;"]})"},
          {"Slipway Songs",
           R"(failure:{"code":"badReply","message":"The Vevidoz sent a reply Corvani couldn't read."})"},
      }) {
    unit().add_fault(sim::Fault::body(reply).only("getCDDB").times(1));
    EXPECT_EQ(answer_to(PageCall("vevidoz_cd_matches")), answer) << reply;
  }
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?getCDDB&time=…", "/b2cgi.fcgi?getCDDB&time=…",
                                     "/b2cgi.fcgi?getCDDB&time=…"));
  EXPECT_FALSE(woken());
}

TEST_F(CdRip, TheNamesGoToTheUnitCleanedAsOneFormPart) {
  connect({.family = sim::Family::b3});
  const std::string rip = R"({"artist": " Wenna\u0007 Calloway ", "album": "Slip\u2019way\u2026",
      "art": " http://covers.example/a b.jpg\t", "tracks": ["", "Say \"hi\"", "   "],
      "index": null, "extra": 1})";
  EXPECT_EQ(answer_to(PageCall("vevidoz_rip", rip_call(rip))), R"({"withNames":true})");
  EXPECT_TRUE(woken());

  const auto requests = unit().requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?newRip&time=…"));
  EXPECT_EQ(requests[0].header("Content-Type"),
            "multipart/form-data; boundary=----CorvaniRipBoundary");
  // A separator line is "--" followed by the boundary, so the four dashes in the header become six
  // here, and the last line adds "--" at its end. Lines must end in \r\n, as multipart bodies
  // require.
  EXPECT_EQ(
      requests[0].body,
      "------CorvaniRipBoundary\r\n"
      "Content-Disposition: form-data; name=\"rip\"\r\n"
      "\r\n"
      R"({"artist":"Wenna Calloway","album":"Slip'way...",)"
      R"("art":" http://covers.example/a b.jpg\t","tracks":["Track 1","Say \"hi\"","Track 3"]})"
      "\r\n"
      "------CorvaniRipBoundary--\r\n");
}

TEST_F(CdRip, TheRipShowsInTheStatusAsItGoesAndEndsInTheLibrary) {
  connect({.family = sim::Family::b3});
  EXPECT_EQ(answer_to(PageCall("vevidoz_rip", rip_call(R"({"artist": "Ada", "album": "Tin Roof",
      "tracks": ["One", "Two", "Three"]})"))),
            R"({"withNames":true})");
  // Asks the unit anew at each call and returns a copy of the text, since the status it comes from
  // is gone when the lambda ends.
  auto cd_status = [&] {
    const auto status = run(helix::fetch_status(session().client(), address()));
    return std::string(status.value().raw.at("cdstatus").as_string());
  };
  EXPECT_EQ(cd_status(), "Ripping track 1 of 3");
  // The simulated rip takes one second a track: after 1 s it is on track 2, and after 3 s in all
  // the three tracks are done.
  unit().advance(1s);
  EXPECT_EQ(cd_status(), "Ripping track 2 of 3");
  unit().advance(2s);
  EXPECT_EQ(cd_status(), "Ready");
  const auto albums = unit().state().library.albums;
  EXPECT_EQ(albums.back().title, "Tin Roof");
  EXPECT_EQ(albums.back().tracks.size(), 3U);
}

TEST_F(CdRip, ARequestWithoutNamesIsRefusedWithoutAWordToTheUnitButWakesTheSession) {
  connect({.family = sim::Family::b3});
  // The two lists sit on either side of the limit: 99 names are accepted and 100 refused. An empty
  // list is refused as well.
  const std::string tracks_99 =
      fmt::format("[{}]", fmt::join(std::vector<std::string>(99, "\"T\""), ","));
  const std::string tracks_100 =
      fmt::format("[{}]", fmt::join(std::vector<std::string>(100, "\"T\""), ","));
  // Names are judged after cleaning, so two spaces, or a control character and a tab, count as no
  // name.
  for (const auto& [rip, answer] : std::vector<std::pair<std::string, std::string>>{
           {R"({"artist": "  ", "album": "A", "tracks": []})",
            refused("A rip needs an artist and an album name.")},
           {R"({"artist": "A", "album": "\u0001\t", "tracks": ["T"]})",
            refused("A rip needs an artist and an album name.")},
           {R"({"artist": "A", "album": "B", "tracks": []})",
            refused("A rip needs one name for each track on the disc.")},
           {R"({"artist": "A", "album": "B", "tracks": )" + tracks_100 + "}",
            refused("A rip needs one name for each track on the disc.")},
       }) {
    EXPECT_EQ(answer_to(PageCall("vevidoz_rip", rip_call(rip))), answer) << rip;
    EXPECT_TRUE(woken()) << rip;
  }
  // Checked before the call with 99 names, which is the first one here to reach the unit.
  EXPECT_THAT(targets(), IsEmpty());
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_rip", rip_call(R"({"artist": "A", "album": "B", "tracks": )" +
                                                 tracks_99 + "}"))),
      R"({"withNames":true})");
}

TEST_F(CdRip, ArgumentsThatCannotBeReadEndTheCallBeforeAnything) {
  connect({.family = sim::Family::b3});
  for (const auto& [arguments, reason] : std::vector<std::pair<std::string, std::string>>{
           {"{}", "command vevidoz_rip missing required key rip"},
           {R"({"rip": [1]})", "expected an object, found a list"},
           {R"({"rip": {"album": "B", "tracks": []}})", "the rip has no `artist`"},
           {R"({"rip": {"artist": "A", "album": 5, "tracks": []}})",
            "`album`: expected a text, found 5"},
           {R"({"rip": {"artist": "A", "album": "B", "tracks": ["x", 2]}})",
            "`tracks`: expected a text, found 2"},
           {R"({"rip": {"artist": "A", "album": "B", "tracks": [], "index": -1}})",
            "`index`: expected an integer from 0 to 4294967295, found -1"},
       }) {
    // An argument that can't be read is answered with a bare JSON text, not with the object of
    // code and message that a refusal carries.
    EXPECT_EQ(answer_to(PageCall("vevidoz_rip", arguments)),
              "failure:" + write_json(Json(fmt::format(
                               "invalid args `rip` for command `vevidoz_rip`: {}", reason))))
        << arguments;
  }
  EXPECT_FALSE(woken());
  EXPECT_THAT(targets(), IsEmpty());
}

TEST_F(CdRip, AUnitThatRefusesTheNamesRipsUnderItsOwnMatchWhenOneWasChosen) {
  LogCapture log;
  connect({.family = sim::Family::b3});
  // Without times() the fault stays in force, so it also meets the second rip of this test.
  unit().add_fault(sim::Fault::status(404).only("newRip"));
  // The closing brace is left off so that the first call can add an index and the second can end
  // the object without one.
  const std::string names = R"({"artist": "Ada", "album": "Tin Roof", "tracks": ["One"])";
  EXPECT_EQ(answer_to(PageCall("vevidoz_rip", rip_call(names + R"(, "index": 1})"))),
            R"({"withNames":false})");
  EXPECT_THAT(targets(),
              ElementsAre("/b2cgi.fcgi?newRip&time=…", "/b2cgi.fcgi?rip&index=1&time=…"));
  EXPECT_THAT(log.lines(), Contains("[corvani_lib::helix::client][INFO] The unit refused newRip "
                                    "(HTTP 404); ripping lookup match 1 instead."));
  // The album is the unit's own match and not the "Tin Roof" that the page sent, which is what
  // `withNames` being false tells the page.
  EXPECT_EQ(unit().state().disc.rip.value().album, "Slipway Songs");
  EXPECT_TRUE(woken());

  unit().clear_record();
  // With no index there is no match to fall back on, so the unit's 404 goes to the page and no
  // "rip" request follows.
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_rip", rip_call(names + "}"))),
      R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 404)."})");
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?newRip&time=…"));
}

TEST_F(CdRip, AnUploadThatFoundNoAnswerIsNeitherRepeatedNorReplaced) {
  connect({.family = sim::Family::b3});
  // A match is chosen here, yet the cut connection doesn't lead to it: the upload may have
  // arrived, and a second request could start another rip. That differs from the 404 above, where
  // the unit had plainly refused.
  unit().add_fault(sim::Fault::cut().only("newRip"));
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_rip", rip_call(R"({"artist": "A", "album": "B", "tracks": ["T"],
                                            "index": 0})"))),
      R"(failure:{"code":"unreachable","message":"The Vevidoz did not answer."})");
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?newRip&time=…"));
  EXPECT_FALSE(unit().state().disc.rip);
}

TEST_F(CdRip, AHelixHasNoneOfItAndWithoutAUnitNothingWakes) {
  const std::string rip = rip_call(R"({"artist": "A", "album": "B", "tracks": ["T"]})");
  EXPECT_EQ(answer_to(PageCall("vevidoz_rip", rip)),
            R"(failure:{"code":"notConnected","message":"Not connected to a Vevidoz."})");
  EXPECT_FALSE(woken());

  // The default unit is a Helix. The same rip is refused again, but now there is a session to
  // wake.
  connect();
  EXPECT_EQ(answer_to(PageCall("vevidoz_rip", rip)), kNotHere);
  EXPECT_TRUE(woken());
  EXPECT_EQ(answer_to(PageCall("vevidoz_cd_matches")), kNotHere);
  EXPECT_THAT(targets(), IsEmpty());
}

// Empty titles are numbered by position in the list, not by how many were empty, so the second gap
// becomes "Track 3".
TEST(RipTrackNames, EmptyTitlesAreNumberedByTheirPlace) {
  EXPECT_THAT(commands::rip_track_names({"", "Intro", "   ", "\u2018Coda\u2019"}),
              ElementsAre("Track 1", "Intro", "Track 3", "'Coda'"));
}

}  // namespace
}  // namespace corvani::test
