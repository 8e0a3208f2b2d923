/*
 * Walks the radio commands through a simulated directory, on a Helix and on B-series units. The
 * tests describe a visit as a list of steps, and take() runs them against one connection,
 * comparing the request, the answer, the waking of the session and the breadcrumbs after each.
 * Steps depend on those before them, because an index means a place in the listing reached so far.
 * A Helix keeps that place itself; for a B-series unit the client holds the listing and the
 * breadcrumbs.
 */
#include "commands/radio.h"

#include <gmock/gmock.h>

#include "commands/unit_fixture.h"
#include "helix/client/probe.h"
#include "helix/client/radio_breadcrumbs.h"
#include "support/tasks.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Radio = UnitCommandsTest;

const sim::Options kBSeries{.family = sim::Family::b3};

// The simulated directory, as the page is answered with it.
const std::string kTop =
    R"([{"name":"Genres","desc":null,"logo":null,"kind":"folder"},)"
    R"({"name":"Places","desc":null,"logo":null,"kind":"folder"},)"
    R"({"name":"Radio Wren","desc":"Talk & music","logo":"http://radio.example/wren.png",)"
    R"("kind":"station"}])";
const std::string kGenres = R"([{"name":"Jazz","desc":null,"logo":null,"kind":"folder"},)"
                            R"({"name":"Folk","desc":null,"logo":null,"kind":"folder"}])";
// Kept apart because it is both the first entry of the Jazz folder and the whole result of the
// searches for it. It must stay above kJazz, which is built from it when the program starts.
const std::string kKestrel = R"({"name":"Kestrel Jazz & Blues","desc":"Late-night jazz",)"
                             R"("logo":"https://radio.example/kestrel.png","kind":"station"})";
const std::string kJazz = "[" + kKestrel +
                          R"(,{"name":"Blue Lantern","desc":"Standards and swing","logo":null,)"
                          R"("kind":"station"}])";

struct Step {
  std::string command;
  std::string arguments;
  std::string target;  // none when nothing is sent
  std::string answer;
  std::string breadcrumbs = "";  // a B-series unit's, as the status shows them
};

// Takes the steps in turn: what the unit received for each, what the page was answered, and
// that the session was woken, as every radio command but the search wakes it.
void take(Radio& test, const std::vector<Step>& steps) {
  for (const auto& [command, arguments, target, answer, breadcrumbs] : steps) {
    SCOPED_TRACE(command + " " + arguments);
    // The targets pile up over a connection, also across calls of take(), so the ones before this
    // step are counted first and skipped below.
    const auto sent = test.targets().size();
    EXPECT_EQ(test.answer_to(PageCall(command, arguments)), answer);
    const auto targets = test.targets();
    if (target.empty()) {
      EXPECT_EQ(targets.size(), sent);
    } else {
      // The parentheses matter: they build a vector from the range, where braces would make a
      // vector of two iterators.
      EXPECT_THAT(std::vector(targets.begin() + static_cast<std::ptrdiff_t>(sent), targets.end()),
                  ElementsAre(target));
    }
    EXPECT_EQ(test.woken(), command != "helix_radio_search");
    // No breadcrumbs and empty ones compare alike, so the steps for a Helix can leave the field
    // out.
    EXPECT_EQ(helix::radio_breadcrumbs(test.session().client(), test.address()).value_or(""),
              breadcrumbs);
  }
}

TEST_F(Radio, AHelixBrowsesByPathAndKeepsItsPlaceItself) {
  connect();
  // The same request, /vTunerItem?index=0, gives Genres the first time and Jazz the second, since
  // the unit remembers where it is. Playing a station doesn't move it: the step back goes from
  // Jazz to Genres.
  take(*this, {
                  {"helix_radio_top", "{}", "/vTunerTop", kTop},
                  {"helix_radio_open", R"({"index": 0})", "/vTunerItem?index=0", kGenres},
                  {"helix_radio_open", R"({"index": 0})", "/vTunerItem?index=0", kJazz},
                  // The unit plays the station and says that it found no listing there.
                  {"helix_radio_play_listed", R"({"index": 1})", "/vTunerItem?index=1", "null"},
                  {"helix_radio_back", "{}", "/vTunerBack", kGenres},
              });
  EXPECT_EQ(unit().state().own.station->name, "Blue Lantern");
  // The client keeps no listing of its own for a Helix.
  EXPECT_EQ(session().client().radio.get(address()), std::nullopt);
}

TEST_F(Radio, AHelixSearchPostsTheTrimmedTextAndTheResultsAreActedOnByPlace) {
  connect();
  take(*this,
       {
           {"helix_radio_search", R"({"text": "  jazz "})", "/vTunerSearch", "[" + kKestrel + "]"},
           {"helix_radio_act", R"({"act": "addResult", "index": 0})", "/addSearchResult?station=0",
            "null"},
           {"helix_radio_act", R"({"act": "playResult", "index": 0})", "/playResult?station=0",
            "null"},
           {"helix_radio_act", R"({"act": "addBrowsed", "index": 2})", "/addBrowseResult?station=2",
            "null"},
           {"helix_radio_act", R"({"act": "deleteFavourite", "index": 0})",
            "/deleteFavourite?station=0", "null"},
           {"helix_radio_act", R"({"act": "playFavourite", "index": 1})",
            "/playFavourite?station=1", "null"},
       });
  // The search was the first request since connecting. Its body is the trimmed text as a JSON
  // string, quotes and all, though the content type says plain text.
  const auto search = unit().requests().front();
  EXPECT_EQ(search.method, "POST");
  EXPECT_EQ(search.header("Content-Type"), "text/plain;charset=UTF-8");
  EXPECT_EQ(search.body, R"("jazz")");

  std::vector<std::string> favourites;
  for (const auto& station : unit().state().favourites) {
    favourites.push_back(station.name);
  }
  // The two adds put Kestrel Jazz & Blues and Radio Wren at the end, and the delete took the first
  // favourite. The last step came after the delete, so its index 1 means Kestrel Jazz & Blues in
  // this list.
  EXPECT_THAT(favourites, ElementsAre("Harbour FM", "Kestrel Jazz & Blues", "Kestrel Jazz & Blues",
                                      "Radio Wren"));
  EXPECT_EQ(unit().state().own.station->name, "Kestrel Jazz & Blues");
}

TEST_F(Radio, ABSeriesUnitIsFollowedThroughTheDirectoryAndPlaysToItsZone) {
  connect(kBSeries);
  // The zone goes out as sonos=3 with the links, which may start a station. Asking for the top or
  // going back carries no zone.
  session().client().zones.set(address(), 3);
  constexpr std::string_view link = "/b2cgi.fcgi?vTunerLink&index={}&sonos=3&time=…";
  // A step back drops the last breadcrumb, and at the top it changes nothing: the third one is
  // answered with the top again and still shows "Top". Index 2 is then Radio Wren in that listing.
  take(*this,
       {
           {"helix_radio_top", "{}", "/b2cgi.fcgi?vTunerTop&time=…", kTop, "Top"},
           {"helix_radio_open", R"({"index": 0})", fmt::format(link, 0), kGenres, "Top>Genres"},
           {"helix_radio_open", R"({"index": 0})", fmt::format(link, 0), kJazz, "Top>Genres>Jazz"},
           // A station plays; the unit answers no listing, and the one held stays.
           {"helix_radio_open", R"({"index": 1})", fmt::format(link, 1), kJazz, "Top>Genres>Jazz"},
           {"helix_radio_back", "{}", "/b2cgi.fcgi?vTunerBack&time=…", kGenres, "Top>Genres"},
           {"helix_radio_back", "{}", "/b2cgi.fcgi?vTunerBack&time=…", kTop, "Top"},
           {"helix_radio_back", "{}", "/b2cgi.fcgi?vTunerBack&time=…", kTop, "Top"},
           {"helix_radio_play_listed", R"({"index": 2})", fmt::format(link, 2), "null", "Top"},
       });
  // The zones are counted from one in the request and from zero here, so zone 3 is zones[2].
  EXPECT_EQ(unit().state().zones[2].playback.station->name, "Radio Wren");
  const auto status = run(helix::fetch_status(session().client(), address()));
  // An assertion that ends the test, as the next line dereferences the status.
  ASSERT_TRUE(status);
  EXPECT_EQ(status->breadcrumbs, "Top");
}

TEST_F(Radio, ABSeriesOpenThatAnswersNoListingKeepsTheOneHeld) {
  connect(kBSeries);
  // Opened before the top was asked for, the folder has no known name.
  take(*this, {{"helix_radio_open", R"({"index": 0})",
                "/b2cgi.fcgi?vTunerLink&index=0&sonos=0&time=…", kGenres, "Folder"}});
  take(*this, {{"helix_radio_top", "{}", "/b2cgi.fcgi?vTunerTop&time=…", kTop, "Top"}});
  // The replies are an empty list, a bare string, an object and something that isn't JSON. After
  // every one the page must get the top that is held, not a failure. The loop copies each fault
  // because the elements of an initializer list are const and couldn't be moved from.
  for (auto fault : {sim::Fault::body("[]"), sim::Fault::body(R"("Genres")"),
                     sim::Fault::body(R"({"result":"OK"})"), sim::Fault::not_json()}) {
    // The fault is used up by the one open below, so the next round meets its own.
    unit().add_fault(std::move(fault).only("vTunerLink").times(1));
    take(*this, {{"helix_radio_open", R"({"index": 0})",
                  "/b2cgi.fcgi?vTunerLink&index=0&sonos=0&time=…", kTop, "Top"}});
  }
}

TEST_F(Radio, ABSeriesSearchPutsTheTimeBeforeTheTextAndOnlyPlaysResults) {
  connect(kBSeries);
  // The spaces around the text are trimmed and the one inside is sent as %20. The last two acts
  // are refused without a request, yet they wake the session, as take() expects of them.
  take(*this,
       {
           {"helix_radio_search", R"({"text": " Kestrel Jazz "})",
            "/b2cgi.fcgi?vTunerSearch&time=…&string=Kestrel%20Jazz", "[" + kKestrel + "]"},
           {"helix_radio_act", R"({"act": "playResult", "index": 0})",
            "/b2cgi.fcgi?vTunerPlaySearchItem&index=0&sonos=0&time=…", "null"},
           {"helix_radio_act", R"({"act": "addResult", "index": 0})", "",
            R"(failure:{"code":"invalid","message":"Corvani can't do that on this Vevidoz yet."})"},
           {"helix_radio_act", R"({"act": "playFavourite", "index": 0})", "",
            R"(failure:{"code":"invalid","message":"Corvani can't do that on this Vevidoz yet."})"},
       });
  EXPECT_EQ(unit().state().own.station->name, "Kestrel Jazz & Blues");
}

TEST_F(Radio, ASearchNeedsSomethingToLookForAndNotTooMuch) {
  // Characters are counted, not the bytes that they take.
  std::string longest;
  // Each é takes two bytes in UTF-8, so a limit counted in bytes would refuse this text at half
  // its length.
  for (std::size_t i = 0; i < commands::kMostSearchCharacters; ++i) {
    longest += "é";
  }
  // The text goes through the JSON writer, which escapes the tab in the blank search.
  const auto search = [](const std::string& text) {
    return PageCall("helix_radio_search", write_json(json_object({{"text", text}})));
  };
  for (const auto& options : {sim::Options{}, kBSeries}) {
    connect(options);
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"  \t ", "Type something to search for."},
             {longest + "é", "Searches can be up to 100 characters."},
         }) {
      EXPECT_EQ(answer_to(search(text)),
                R"(failure:{"code":"invalid","message":")" + message + R"("})");
    }
    // Both refusals come before the unit is asked. The longest text allowed is then sent and finds
    // nothing, which is an empty list and not a failure.
    EXPECT_THAT(targets(), IsEmpty());
    EXPECT_EQ(answer_to(search(longest)), "[]");
    EXPECT_EQ(targets().size(), 1U);
    EXPECT_FALSE(woken());
  }
}

TEST_F(Radio, FailuresAreAnsweredAndLeaveTheWayAsItWas) {
  const std::string http =
      R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 503)."})";
  const std::string bad_reply =
      R"(failure:{"code":"badReply","message":"The Vevidoz sent a reply Corvani couldn't read."})";

  connect(kBSeries);
  take(*this, {
                  {"helix_radio_top", "{}", "/b2cgi.fcgi?vTunerTop&time=…", kTop, "Top"},
                  {"helix_radio_open", R"({"index": 0})",
                   "/b2cgi.fcgi?vTunerLink&index=0&sonos=0&time=…", kGenres, "Top>Genres"},
              });
  unit().add_fault(sim::Fault::status(503).times(1));
  // The step back failed, so the breadcrumbs must not lose Genres.
  take(*this, {{"helix_radio_back", "{}", "/b2cgi.fcgi?vTunerBack&time=…", http, "Top>Genres"}});
  // Only a Helix says 404 when it plays what it was asked to.
  unit().add_fault(sim::Fault::status(404).times(1));
  take(*this,
       {{"helix_radio_play_listed", R"({"index": 0})",
         "/b2cgi.fcgi?vTunerLink&index=0&sonos=0&time=…",
         R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 404)."})",
         "Top>Genres"}});
  unit().add_fault(sim::Fault::body("{}").times(1));
  // For the top an object is a bad reply, unlike for an open, where the listing held is answered
  // instead. The way stays at Genres.
  take(*this, {{"helix_radio_top", "{}", "/b2cgi.fcgi?vTunerTop&time=…", bad_reply, "Top>Genres"}});

  connect();
  // Without a times() this fault lasts, and it spoils all four replies below.
  unit().add_fault(sim::Fault::body(R"({"entries": []})"));
  take(*this, {
                  {"helix_radio_top", "{}", "/vTunerTop", bad_reply},
                  {"helix_radio_open", R"({"index": 0})", "/vTunerItem?index=0", bad_reply},
                  {"helix_radio_back", "{}", "/vTunerBack", bad_reply},
                  {"helix_radio_search", R"({"text": "jazz"})", "/vTunerSearch", bad_reply},
              });
  // The lasting fault has to go first, so that the next step meets the 503 alone.
  unit().clear_faults();
  unit().add_fault(sim::Fault::status(503));
  take(*this, {{"helix_radio_play_listed", R"({"index": 0})", "/vTunerItem?index=0", http}});
}

TEST_F(Radio, WithoutAUnitOrWithAnUnknownActNothingIsSent) {
  // No connect() has run yet, so there is no unit to ask and no session to wake.
  EXPECT_EQ(answer_to(PageCall("helix_radio_top")),
            R"(failure:{"code":"notConnected","message":"Not connected to a Vevidoz."})");
  EXPECT_FALSE(woken());
  connect();
  // An unknown act fails while the arguments are read, before the command runs. Its failure is a
  // plain JSON string with no code, and the session is not woken, unlike for an act that a
  // B-series unit can't do.
  EXPECT_EQ(answer_to(PageCall("helix_radio_act", R"({"act": "skip", "index": 0})")),
            "failure:\"invalid args `act` for command `helix_radio_act`: unknown variant `skip`, "
            "expected one of `playResult`, `addResult`, `addBrowsed`, `playFavourite`, "
            "`deleteFavourite`\"");
  EXPECT_FALSE(woken());
  EXPECT_THAT(targets(), IsEmpty());
}

}  // namespace
}  // namespace corvani::test
