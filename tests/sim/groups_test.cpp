// The units' longer exchanges, whose state other tests build on.
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

#include "raw_client.h"
#include "sim/sim.h"

namespace corvani::sim {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The part of a reply that these tests compare; the head is dropped.
struct Exchange {
  unsigned status;
  std::string body;
};

Exchange get(const Unit& unit, const std::string& target) {
  const auto reply = test::get(unit.address(), unit.port(), target);
  return {reply.status, reply.body};
}

// Sends the body as given with a Content-Length taken from its size, so a test can post any
// content type, including one that does not fit the body.
Exchange post(const Unit& unit, const std::string& target, const std::string& content_type,
              const std::string& body) {
  test::RawConnection connection(unit.address(), unit.port());
  connection.send("POST " + target + " HTTP/1.1\r\nHost: " + unit.host() +
                  "\r\nConnection: close\r\nContent-Type: " + content_type +
                  "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  // Connection: close makes the peer end the stream, which ends this read long before 1 << 20
  // (1048576) bytes. If the peer kept the connection open, the read would last its default wait of
  // five seconds.
  const auto reply = test::parse_reply(connection.read(1 << 20));
  return {reply.status, reply.body};
}

// Builds a form with a single part named "rip". The boundary has to match the one in the caller's
// Content-Type header, and the wire form puts two more dashes before it, and two after it at the
// end.
std::string rip_form(const std::string& document) {
  const std::string boundary = "----CorvaniRipBoundary";
  return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"rip\"\r\n\r\n" + document +
         "\r\n--" + boundary + "--\r\n";
}

TEST(SimGroups, ARipOfNamedTracksEndsAsAnAlbum) {
  Unit unit({.family = Family::b3});
  ASSERT_TRUE(unit.start());
  // The escaped quotes in the album name must survive the form, the JSON parsing and the search
  // reply further down.
  const auto uploaded = post(
      unit, "/b2cgi.fcgi?newRip&time=1", "multipart/form-data; boundary=----CorvaniRipBoundary",
      rip_form(R"({"artist":"Ada","album":"Tin \"Roof\"","art":"","tracks":["One","Two"]})"));
  EXPECT_EQ(uploaded.status, 200);
  EXPECT_THAT(get(unit, "/b2cgi.fcgi?status&time=2").body,
              HasSubstr(R"("cdstatus":"Ripping track 1 of 2")"));
  // A second rip is refused with 409 while the first one runs.
  EXPECT_EQ(get(unit, "/b2cgi.fcgi?rip&index=0&time=3").status, 409);

  // Moving the unit on by two seconds is enough to finish both tracks, after which they can be
  // found by search.
  unit.advance(2s);
  EXPECT_THAT(get(unit, "/b2cgi.fcgi?status&time=4").body, HasSubstr(R"("cdstatus":"Ready")"));
  const auto found = get(unit,
                         "/b2cgi.fcgi?search&artists=N&albums=N&tracks=Y&radio=N&video=N&offset=0"
                         "&count=5&time=5&string=Two");
  EXPECT_THAT(found.body, HasSubstr(R"("track":"Two","artist":"Ada","album":"Tin \"Roof\"")"));
}

// A unit whose endpoint is the other name refuses the upload, and rips its own match instead.
TEST(SimGroups, TheUploadEndpointIsTheUnitsOwn) {
  Unit unit({.family = Family::b2, .cgi = "b2gci.fcgi"});
  ASSERT_TRUE(unit.start());
  EXPECT_EQ(post(unit, "/b2cgi.fcgi?newRip&time=1", "multipart/form-data", rip_form("{}")).status,
            404);
  EXPECT_EQ(get(unit, "/b2gci.fcgi?rip&index=1&time=2").status, 200);
  // No rip was uploaded, so the album must come from the unit's match at the requested index, 1.
  EXPECT_EQ(unit.state().disc.rip->album, unit.state().disc.matches[1].album);
}

// Walks down the listing tree and back. The order of requests matters, since an index refers to
// the listing that the request before it opened.
TEST(SimGroups, RadioBrowsingKeepsItsPlace) {
  Unit helix({});
  ASSERT_TRUE(helix.start());
  EXPECT_EQ(get(helix, "/vTunerTop").status, 200);
  EXPECT_THAT(get(helix, "/vTunerItem?index=0").body, HasSubstr("Jazz"));
  EXPECT_THAT(get(helix, "/getStatus").body, HasSubstr(R"("breadcrumbs":"Top>Genres")"));
  // A station plays, and the unit finds no listing to answer.
  EXPECT_EQ(get(helix, "/vTunerItem?index=0").status, 200);
  // The 404 does not mean that nothing happened: the next status names the station as playing.
  EXPECT_EQ(get(helix, "/vTunerItem?index=1").status, 404);
  EXPECT_THAT(get(helix, "/getStatus").body, HasSubstr(R"("station":"Blue Lantern")"));
  // Back leads up to the listing that holds Jazz, so playing a station did not lose the place in
  // the tree.
  EXPECT_THAT(get(helix, "/vTunerBack").body, HasSubstr("Jazz"));

  Unit b_series({.family = Family::b2, .address = "127.0.0.2"});
  ASSERT_TRUE(b_series.start());
  get(b_series, "/b2cgi.fcgi?vTunerTop&time=1");
  // A link to a station answers without a JSON array, as there is no listing to show.
  EXPECT_THAT(get(b_series, "/b2cgi.fcgi?vTunerLink&index=2&sonos=1&time=2").body,
              Not(HasSubstr("[")));
  // The link names the room as sonos=1 while the status asks for it as sonos=0: the status request
  // counts rooms from zero.
  EXPECT_THAT(get(b_series, "/b2cgi.fcgi?sonosStatus&sonos=0&time=3").body,
              HasSubstr(R"("title":"Radio Wren")"));
}

TEST(SimGroups, AnImportIsBusyUntilItIsDone) {
  Unit unit({.family = Family::b3});
  ASSERT_TRUE(unit.start());
  EXPECT_EQ(get(unit, "/b2cgi.fcgi?USBImport&path=/usba/Wenna%20Calloway/Harbour%20Songs").status,
            200);
  // The path was sent with %20 and must come back decoded.
  EXPECT_THAT(get(unit, "/b2cgi.fcgi?status&time=1").body,
              HasSubstr(R"("background":"Importing /usba/Wenna Calloway/Harbour Songs")"));
  unit.advance(5s);
  EXPECT_THAT(get(unit, "/b2cgi.fcgi?status&time=2").body, HasSubstr(R"("background":"Idle")"));
  // The album folder shows up under the artist once the import has ended.
  EXPECT_THAT(get(unit, "/b2cgi.fcgi?listartist&id=3000004&time=3").body,
              HasSubstr(R"("album":"Harbour Songs")"));
}

// Readers of the log ask until a reading gives nothing.
TEST(SimGroups, TheLogComesInPages) {
  Unit unit({.family = Family::b3});
  ASSERT_TRUE(unit.start());
  unit.change([](State& state) { state.log.assign(120, "line"); });
  std::vector<std::size_t> pages;
  pages.reserve(5);
  for (int reading = 0; reading < 5; ++reading) {
    pages.push_back(
        boost::json::parse(get(unit, "/b2cgi.fcgi?getWebDebug&time=1").body).as_array().size());
  }
  // The 120 lines come as 50, 50 and 20. The empty fourth page marks the end, and the fifth
  // reading starts over with 50.
  EXPECT_THAT(pages, ElementsAre(50, 50, 20, 0, 50));
}

}  // namespace
}  // namespace corvani::sim
