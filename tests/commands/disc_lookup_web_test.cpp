/*
 * Tests the web half of the disc lookup without a unit, by running look_up_disc against a local
 * HTTPS server. A lookup is one GET for the disc, followed by a HEAD for the cover of each release
 * flagged as having one. A cover that cannot be confirmed is left empty and the match is kept.
 * When MusicBrainz itself fails, the list is empty and a warning is logged, except for a 404.
 * Tests steer a lookup by changing the served replies or the origins in `services` before they
 * call look_up().
 */
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "commands/musicbrainz/lookup.h"
#include "support/https_server.h"
#include "support/log_capture.h"
#include "support/raw_server.h"
#include "support/tasks.h"

namespace corvani::commands {
namespace {

using test::HttpsServer;
using test::LogCapture;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

constexpr std::string_view kDiscId = "wbjbST2jUHRZaB1inCyxxsL7Eqc-";
// Must end in the same id as kDiscId. If the two differed, lookups would get a 404, which gives no
// matches and no warning.
constexpr std::string_view kLookupPath = "/ws/2/discid/wbjbST2jUHRZaB1inCyxxsL7Eqc-";
// The part that these warnings have in common. Tests append the message and compare the whole
// line.
constexpr std::string_view kWarning =
    "[corvani_lib::commands][WARN] Looking the disc up on "
    "MusicBrainz failed: ";

// Carries one medium with one track because a release without media is left out of the matches.
// The id and title are inserted without JSON escaping, and the flag is written as true or false.
std::string release(std::string_view id, std::string_view title, bool front = true) {
  return fmt::format(R"({{"id": "{}", "title": "{}", "cover-art-archive": {{"front": {}}},
      "media": [{{"position": 1, "tracks": [{{"title": "One"}}]}}]}})",
                     id, title, front);
}

std::string releases(std::initializer_list<std::string> each) {
  return fmt::format(R"({{"releases": [{}]}})", fmt::join(each, ","));
}

HttpsServer::Headers picture(std::string type = "image/jpeg") {
  return {{"Content-Type", std::move(type)}};
}

// MusicBrainz and the Cover Art Archive, both on one server of the test's own.
class DiscLookupOnTheWeb : public testing::Test {
 protected:
  // Runs the task to its end and returns its result. It uses `services` as it stands at the time
  // of the call, so a test can point it elsewhere between lookups.
  std::vector<DiscMatch> look_up(std::string_view disc_id = kDiscId) {
    return test::run(look_up_disc(services, std::string(disc_id)));
  }

  // Keeps the warnings and drops lines of other levels. The log grows throughout a test, so a test
  // with several lookups has to compare counts or look at the last line.
  std::vector<std::string> warnings() const {
    std::vector<std::string> found;
    for (const auto& line : log.lines()) {
      if (line.find("[WARN]") != std::string::npos) {
        found.push_back(line);
      }
    }
    return found;
  }

  LogCapture log;
  // Must stay above `services`, whose initialisers ask this server for its origin and authority.
  // Members are initialised in the order they are declared.
  HttpsServer server;
  WebServices services{.musicbrainz_origin = server.origin(),
                       .cover_art_origin = server.origin(),
                       .certificate_authorities = server.certificate_authority()};
};

// Of the six releases just the first ends up with a cover. The others fail for a page instead of a
// picture, a type with a capital letter, no type at all, a missing address and a flag that is
// false.
TEST_F(DiscLookupOnTheWeb, AskForTheDiscAndCheckEachFlaggedCover) {
  server.serve(std::string(kLookupPath),
               releases({release("r-jpeg", "Jpeg"), release("r-html", "Html"),
                         release("r-capital", "Capital"), release("r-untyped", "Untyped"),
                         release("r-missing", "Missing"), release("r-none", "None", false)}));
  server.redirect("/release/r-jpeg/front-500", "/images/r-jpeg-500.jpg", 307);
  server.serve("/images/r-jpeg-500.jpg", "JPEG", 200, picture());
  server.serve("/release/r-html/front-500", "<p>", 200, picture("text/html"));
  server.serve("/release/r-capital/front-500", "JPEG", 200, picture("Image/jpeg"));
  server.serve("/release/r-untyped/front-500", "JPEG");

  // The matches keep the order of the releases. The first cover is the address reached after the
  // redirect, not the one first asked for.
  EXPECT_THAT(
      look_up(),
      ElementsAre(Field(&DiscMatch::cover, server.origin() + "/images/r-jpeg-500.jpg"),
                  Field(&DiscMatch::cover, std::nullopt), Field(&DiscMatch::cover, std::nullopt),
                  Field(&DiscMatch::cover, std::nullopt), Field(&DiscMatch::cover, std::nullopt),
                  Field(&DiscMatch::cover, std::nullopt)));

  const auto requests = server.requests();
  // One lookup, five flagged covers and one more request for the redirect make seven. The test
  // stops here if the count is wrong, as the lines below use indexes.
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target,
            std::string(kLookupPath) + "?inc=recordings+artist-credits&fmt=json");
  EXPECT_EQ(requests[0].header("Accept"), "application/json");
  EXPECT_EQ(requests[0].header("User-Agent"), "Corvani/1.0.0-beta.5 ( https://dwensile.example )");
  std::vector<std::string> checks;
  // Starts at 1 to pass over the lookup. The list is compared in order, so covers are checked one
  // after another and a redirect is followed before the next release is tried.
  for (std::size_t i = 1; i < requests.size(); ++i) {
    checks.push_back(requests[i].method + " " + requests[i].target);
  }
  EXPECT_THAT(
      checks,
      ElementsAre("HEAD /release/r-jpeg/front-500", "HEAD /images/r-jpeg-500.jpg",
                  "HEAD /release/r-html/front-500", "HEAD /release/r-capital/front-500",
                  "HEAD /release/r-untyped/front-500", "HEAD /release/r-missing/front-500"));
  // Covers that are missing or of the wrong type are not worth a warning.
  EXPECT_THAT(warnings(), IsEmpty());
}

// The slash, question mark, space and hash in the id are percent-encoded. Left as they are, the
// slash would split the id into two path segments and the question mark would start a query.
TEST_F(DiscLookupOnTheWeb, AReleaseIdStaysOnePieceOfTheCoverPath) {
  server.serve(std::string(kLookupPath), releases({release("a/b?c #d", "Album")}));
  look_up();
  EXPECT_EQ(server.targets().back(), "/release/a%2Fb%3Fc%20%23d/front-500");
}

TEST_F(DiscLookupOnTheWeb, ALookupRedirectedIsFollowedButNotForever) {
  server.redirect(std::string(kLookupPath), "/ws/2/moved", 301);
  // The cover is not flagged, so this part makes no cover request.
  server.serve("/ws/2/moved", releases({release("r", "Moved", false)}));
  EXPECT_THAT(look_up(), ElementsAre(Field(&DiscMatch::album, "Moved")));

  // Takes the place of the redirect registered for the same path above.
  server.serve(std::string(kLookupPath), releases({release("loop", "Looping cover")}));
  // Redirects to itself, so without a limit the check would not end. The match is still returned,
  // without its cover.
  server.redirect("/release/loop/front-500", "/release/loop/front-500");
  EXPECT_THAT(look_up(), ElementsAre(Field(&DiscMatch::cover, std::nullopt)));
  // The first request and ten redirects.
  EXPECT_EQ(std::ranges::count(server.targets(), "/release/loop/front-500"), 11);
}

// A 404 means that the disc is not known and is not warned about. An error status, an unreadable
// body and a refused connection each have their own message.
TEST_F(DiscLookupOnTheWeb, TroubleOnTheServicesSideGivesNoMatches) {
  const std::string closed = fmt::format("https://127.0.0.1:{}", test::closed_port());
  for (const auto& [origin, status, body, warning] :
       std::initializer_list<std::tuple<std::string, unsigned, std::string, std::string>>{
           {server.origin(), 404, "Not found", ""},
           {server.origin(), 503, "Down", "MusicBrainz answered with an error (HTTP 503)."},
           {server.origin(), 200, "<html>", "MusicBrainz sent a reply Corvani couldn't read."},
           {closed, 200, "", "MusicBrainz didn't answer."},
       }) {
    SCOPED_TRACE(status);
    // Warnings of earlier rounds are still in the log, so the 404 case is checked by the count
    // staying the same.
    const auto warned_before = warnings().size();
    server.serve(std::string(kLookupPath), body, status);
    // In the last round this is the closed port, so the reply just registered on the server is not
    // fetched.
    services.musicbrainz_origin = origin;
    EXPECT_THAT(look_up(), IsEmpty());
    const auto warned = warnings();
    if (warning.empty()) {
      EXPECT_EQ(warned.size(), warned_before);
    } else {
      EXPECT_THAT(warned.back(), std::string(kWarning) + warning);
    }
  }
}

TEST_F(DiscLookupOnTheWeb, AServerThatCannotProveItIsTheServiceIsNotBelieved) {
  // Has a certificate that the authority in `services` does not vouch for. The connection ends
  // before a request is sent, so this server records no targets, and the lookup reports it like a
  // service that did not answer.
  HttpsServer impostor;
  impostor.serve(std::string(kLookupPath), releases({release("r", "Forged")}));
  services.musicbrainz_origin = impostor.origin();
  EXPECT_THAT(look_up(), IsEmpty());
  EXPECT_THAT(warnings(), ElementsAre(std::string(kWarning) + "MusicBrainz didn't answer."));
  EXPECT_THAT(impostor.targets(), IsEmpty());

  // The same goes for a cover.
  services.musicbrainz_origin = server.origin();
  // MusicBrainz is the expected server again and only the cover origin is wrong, so the match
  // survives and loses its cover.
  services.cover_art_origin = impostor.origin();
  server.serve(std::string(kLookupPath), releases({release("r", "Real")}));
  impostor.serve("/release/r/front-500", "JPEG", 200, picture());
  EXPECT_THAT(look_up(), ElementsAre(Field(&DiscMatch::cover, std::nullopt)));
  EXPECT_THAT(impostor.targets(), IsEmpty());
}

}  // namespace
}  // namespace corvani::commands
