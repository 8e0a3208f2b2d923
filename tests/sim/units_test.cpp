/*
 * Checks that control requests change what a unit reports next, and that a request is matched to
 * the right family, endpoint and command word. Most checks go over HTTP through get_json and
 * status_of; the last test also calls b_series_command directly with bare query strings.
 */
#include <boost/json/parse.hpp>
#include <gmock/gmock.h>

#include "raw_client.h"
#include "sim/routes/router.h"
#include "sim/sim.h"

namespace corvani::sim {
namespace {

boost::json::value get_json(const Unit& unit, const std::string& target) {
  const auto reply = test::get(unit.address(), unit.port(), target);
  // The target is added to the failure message because one test calls this several times. Parsing
  // goes on after a failed check and throws if the body is not JSON.
  EXPECT_EQ(reply.status, 200) << target;
  return boost::json::parse(reply.body);
}

unsigned status_of(const Unit& unit, const std::string& target) {
  return test::get(unit.address(), unit.port(), target).status;
}

TEST(SimUnits, HelixKeysChangeTheNextStatus) {
  Unit unit({});
  ASSERT_TRUE(unit.start());
  EXPECT_EQ(get_json(unit, "/getStatus").at("Playing"), "0");
  EXPECT_EQ(status_of(unit, "/Event?key=play"), 200);
  EXPECT_EQ(status_of(unit, "/Event?key=next"), 200);
  EXPECT_EQ(status_of(unit, "/setVolume?volume=12"), 200);
  EXPECT_EQ(status_of(unit, "/pickZone?zone=Kitchen"), 200);
  const auto status = get_json(unit, "/getStatus");
  EXPECT_EQ(status.at("Playing"), "1");
  // A disc starts at its first track, so one "next" leads to index 1.
  EXPECT_EQ(status.at("Track"), boost::json::value(unit.state().disc.tracks[1].title));
  EXPECT_EQ(status.at("Volume"), "12");
  EXPECT_EQ(status.at("zone"), "Kitchen");
}

TEST(SimUnits, BSeriesKeysActOnTheRoomTheyName) {
  Unit unit({.family = Family::b2});
  ASSERT_TRUE(unit.start());
  const std::string cgi = "/b2cgi.fcgi?";
  EXPECT_EQ(status_of(unit, cgi + "play&sonos=0&time=1"), 200);
  EXPECT_EQ(status_of(unit, cgi + "vol55&sonos=0&time=2"), 200);
  EXPECT_EQ(status_of(unit, cgi + "play&sonos=3&time=3"), 200);
  EXPECT_EQ(status_of(unit, cgi + "vol9&sonos=3&time=4"), 200);
  const auto own = get_json(unit, cgi + "status&time=5");
  EXPECT_EQ(own.at("playing"), "true");
  EXPECT_EQ(own.at("volume"), "55");
  // Keys count rooms from 1 and keep 0 for the unit itself, while sonosStatus counts rooms from 0.
  // Room 3 of the keys is therefore room 2 here.
  const auto room = get_json(unit, cgi + "sonosStatus&sonos=2&time=6");
  // The room reports its volume as a number, the unit its own as a string.
  EXPECT_EQ(room.at("volume"), 9);
  // One past the last room, so the key is refused.
  EXPECT_EQ(status_of(unit, cgi + "play&sonos=4&time=7"), 404);
}

TEST(SimUnits, EachFamilyAnswersOnlyItsOwnRequests) {
  Unit helix({});
  Unit b_series({.family = Family::b3, .cgi = "b2gci.fcgi", .address = "127.0.0.2"});
  ASSERT_TRUE(helix.start());
  ASSERT_TRUE(b_series.start());
  EXPECT_EQ(status_of(helix, "/b2gci.fcgi?status&time=1"), 404);
  EXPECT_EQ(status_of(b_series, "/getStatus"), 404);
  // The unit was given the other endpoint name, so the usual one is unknown to it.
  EXPECT_EQ(status_of(b_series, "/b2cgi.fcgi?status&time=1"), 404);
  EXPECT_EQ(status_of(b_series, "/b2gci.fcgi?status&time=1"), 200);
  EXPECT_EQ(status_of(b_series, "/b2gci.fcgi?nonsense&time=1"), 404);
}

// The units look for their command words anywhere in the query, so an unescaped word in a value
// takes the request over; escaping one of its letters keeps it a value.
TEST(SimUnits, BSeriesTakesAnUnescapedWordForItsCommand) {
  Unit unit({.family = Family::b3});
  ASSERT_TRUE(unit.start());
  const auto taken =
      test::get(unit.address(), unit.port(), "/b2cgi.fcgi?newPlaylist&time=1&name=My%20status");
  // The word "status" inside the name wins over newPlaylist, so the reply is a status.
  EXPECT_THAT(taken.body, testing::HasSubstr("\"sonos\""));
  // %73 is an escaped "s". The word no longer matches, which also shows that matching is done on
  // the undecoded query.
  EXPECT_EQ(b_series_command("newPlaylist&time=1&name=My%20%73tatus"), "newPlaylist");
  EXPECT_EQ(b_series_command("listplaylists&time=1"), "listplaylists");
  // The level is part of the word in the query, and the command is found without it.
  EXPECT_EQ(b_series_command("vol35&sonos=0&time=1"), "vol");
  EXPECT_EQ(b_series_command("play&sonos=0&time=1"), "play");
}

}  // namespace
}  // namespace corvani::sim
