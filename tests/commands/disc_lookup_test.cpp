/*
 * Runs the disc lookup command from page call to answer, with a simulated unit on one side and a
 * local HTTPS server on the other. The disc id comes from the unit's status or, when the status
 * has none, from a second request to the unit. A usable id is then looked up on MusicBrainz, and a
 * flagged cover is checked at the Cover Art Archive. Trouble with the unit fails the command,
 * while trouble on the web is logged and answered with an empty list.
 */
#include "commands/disc_lookup.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "commands/unit_fixture.h"
#include "support/https_server.h"
#include "support/log_capture.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The id of the simulator's disc.
constexpr std::string_view kDiscId = "kT3vYw.QpLz9mB2xRdE5sNq4hc-";

// Gives the path without the query. Replies are registered under the bare path, but the recorded
// targets include the query, so the tests append it when they compare.
std::string lookup_path(std::string_view disc_id) {
  return fmt::format("/ws/2/discid/{}", disc_id);
}

// The full date is there to be cut to its year, and the front flag causes the cover request. The
// tracks have no recordings, so their own titles are used.
constexpr std::string_view kReleases = R"({"releases": [{
    "id": "rel-1", "title": "Songs from the Slipway", "date": "2019-03-02",
    "artist-credit": [{"name": "Wenna Calloway"}], "cover-art-archive": {"front": true},
    "media": [{"position": 1, "tracks": [{"title": "Overture"}, {"title": "Cartwheels"}]}]}]})";

// A B-series status with the disc id in it, as newer firmware sends it.
std::string status_with_disc_id(std::string_view disc_id) {
  // Doubled braces come out as single ones. The id is inserted without JSON escaping, so it must
  // not contain quotes or backslashes.
  return fmt::format(R"({{"source": "CD", "volume": "30", "random": "0", "discid": "{}"}})",
                     disc_id);
}

// MusicBrainz and the Cover Art Archive stand in on one server of the test's own.
class DiscLookup : public UnitCommandsTest {
 protected:
  // The web server is a member and so is already running when this body asks for its origin. Both
  // services share that origin, which puts the lookup and the cover check into one ordered list of
  // targets. The server's own authority has to be handed over, or its certificate would be
  // refused.
  DiscLookup() {
    state_->put(std::make_shared<commands::WebServices>(
        commands::WebServices{.musicbrainz_origin = web.origin(),
                              .cover_art_origin = web.origin(),
                              .certificate_authorities = web.certificate_authority()}));
    web.serve(lookup_path(kDiscId), std::string(kReleases));
    web.serve("/release/rel-1/front-500", "JPEG", 200, {{"Content-Type", "image/jpeg"}});
  }

  LogCapture log;
  HttpsServer web;
};

TEST_F(DiscLookup, TheUnitsDiscIdIsLookedUpOnTheWeb) {
  connect({.family = sim::Family::b3});
  EXPECT_EQ(answer_to(PageCall("vevidoz_disc_lookup")),
            fmt::format(R"([{{"artist":"Wenna Calloway","album":"Songs from the Slipway",)"
                        R"("year":"2019","tracks":["Overture","Cartwheels"],)"
                        R"("cover":"{}/release/rel-1/front-500"}}])",
                        web.origin()));
  // The status has no disc id here, so the unit is asked a second time.
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?status&time=…", "/b2cgi.fcgi?getDiscid&time=…"));
  EXPECT_THAT(web.targets(),
              ElementsAre(lookup_path(kDiscId) + "?inc=recordings+artist-credits&fmt=json",
                          "/release/rel-1/front-500"));
  // Unlike the control commands, a lookup leaves the session asleep.
  EXPECT_FALSE(woken());
}

TEST_F(DiscLookup, ADiscIdInTheStatusSavesAskingForIt) {
  connect({.family = sim::Family::b3});
  // Replaces the body of the status reply. The id is padded with blanks to show that they are
  // trimmed before it goes into the path below.
  unit().add_fault(sim::Fault::body(status_with_disc_id("  abc.DEF_123-x  ")).only("?status"));
  // An empty release list makes "[]" the result of a lookup that worked, and the recorded web
  // target proves that it took place.
  web.serve(lookup_path("abc.DEF_123-x"), R"({"releases": []})");
  EXPECT_EQ(answer_to(PageCall("vevidoz_disc_lookup")), "[]");
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?status&time=…"));
  EXPECT_THAT(web.targets(), ElementsAre(lookup_path("abc.DEF_123-x") +
                                         "?inc=recordings+artist-credits&fmt=json"));
}

// Without a stand-in the lookup asks the public services themselves, whose certificates are checked
// against the system's own authorities.
TEST(WebServices, TheBuildAsksThePublicServicesOverHttps) {
  EXPECT_EQ(commands::configured_web_services(),
            (commands::WebServices{.musicbrainz_origin = "https://musicbrainz.org",
                                   .cover_art_origin = "https://coverartarchive.org"}));
}

// Blanks and quotes around an id are removed, whether the body is valid JSON or not. A text of
// blanks comes back as it is, and a byte that is not UTF-8 becomes U+FFFD, whose three bytes are
// EF BF BD. Whether the result can be used as an id is not decided here.
TEST(DiscIdReply, IsAJsonTextOrTheBareIdInQuotes) {
  for (const auto& [body, id] : std::vector<std::pair<std::string, std::string>>{
           {R"(" ABCDEFGHIJ ")", "ABCDEFGHIJ"},
           {"\n\"\"ABCDEFGHIJ\"\" ", "ABCDEFGHIJ"},
           {"ABCDEFGHIJ\r\n", "ABCDEFGHIJ"},
           {R"("   ")", "   "},
           {"", ""},
           {"\"\xff\"", "\xEF\xBF\xBD"},
       }) {
    EXPECT_EQ(commands::disc_id_of_reply(body), id) << body;
  }
}

// An id needs 10 to 40 plain characters, so these fail for being empty, one too short, one too
// long, holding a space and holding an accented letter. The last takes 11 bytes in UTF-8, so its
// length alone would not rule it out.
TEST_F(DiscLookup, NoUsableDiscIdAsksTheWebNothing) {
  connect({.family = sim::Family::b3});
  for (const auto& id : std::vector<std::string>{"", "ABCDEFGHI", std::string(41, 'a'),
                                                 "ABCDE FGHIJ", "ABCDEFGHIé"}) {
    // Written as JSON, so the reply is the id in quotes. The fault lasts for one request and is
    // used up before the next id is set.
    unit().add_fault(sim::Fault::body(write_json(Json(id))).only("getDiscid").times(1));
    EXPECT_EQ(answer_to(PageCall("vevidoz_disc_lookup")), "[]") << id;
  }
  EXPECT_THAT(web.targets(), IsEmpty());
  // An unusable id is an ordinary outcome and leaves no warning, unlike a failed lookup.
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(DiscLookup, TroubleOnTheWebIsLoggedAndGivesNoMatches) {
  connect({.family = sim::Family::b3});
  // Replaces the reply that the fixture registered for this path.
  web.serve(lookup_path(kDiscId), "Busy", 503);
  EXPECT_EQ(answer_to(PageCall("vevidoz_disc_lookup")), "[]");
  EXPECT_THAT(log.lines(), ElementsAre("[corvani_lib::commands][WARN] Looking the disc up on "
                                       "MusicBrainz failed: MusicBrainz answered with an error "
                                       "(HTTP 503)."));
}

// The three failures are having no connection, a failing request for the id and a failing status.
// None of them gets as far as the web, as the last check shows.
TEST_F(DiscLookup, OnlyTheUnitsPartCanFail) {
  EXPECT_EQ(answer_to(PageCall("vevidoz_disc_lookup")),
            R"(failure:{"code":"notConnected","message":"Not connected to a Vevidoz."})");

  connect({.family = sim::Family::b3});
  // The filter lets the status through, so the failure comes from the second request to the unit.
  unit().add_fault(sim::Fault::status(500).only("getDiscid").times(1));
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_disc_lookup")),
      R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 500)."})");
  unit().add_fault(sim::Fault::status(503).only("?status").times(1));
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_disc_lookup")),
      R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 503)."})");
  EXPECT_THAT(web.targets(), IsEmpty());
}

// The status is read first, and the refusal follows without a request for an id.
TEST_F(DiscLookup, AHelixHasNoDiscIdToGive) {
  connect();
  EXPECT_EQ(answer_to(PageCall("vevidoz_disc_lookup")),
            R"(failure:{"code":"invalid","message":"The Helix doesn't do that."})");
  EXPECT_THAT(targets(), ElementsAre("/getStatus"));
  EXPECT_THAT(web.targets(), IsEmpty());
}

}  // namespace
}  // namespace corvani::test
