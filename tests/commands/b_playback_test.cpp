/*
 * Sends playback commands, as the page would, to a simulated B-series unit and compares the
 * answer, the request targets the unit recorded and the wake-up of the session. Plain cases are
 * rows in a table that check() runs, connecting a fresh unit for each row. Tests about the unit's
 * state, a chosen zone or a lost connection call connect() themselves, because they need one unit
 * to live through several steps. A refused command is told apart from a failed one by its empty
 * list of targets.
 */
#include <gmock/gmock.h>

#include "commands/refusals.h"
#include "commands/unit_fixture.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const sim::Options kB3{.family = sim::Family::b3};
const sim::Options kB2{.family = sim::Family::b2};

// A row may stop after `targets`: it then expects the answer "null" from a B3. An empty `targets`
// says that the command must be refused without a request. check() unpacks the fields by position,
// so their order here must match its binding.
struct Case {
  std::string command;
  std::string arguments;
  std::vector<std::string> targets;
  std::string answer = "null";
  sim::Options unit = kB3;
};

class BPlayback : public UnitCommandsTest {
 protected:
  // Each with a fresh unit: what it was sent, what the page heard, and that the session was woken
  // whatever came of it.
  void check(const std::vector<Case>& cases) {
    for (const auto& [command, arguments, sent, answer, options] : cases) {
      connect(options);
      EXPECT_EQ(answer_to(PageCall(command, arguments)), answer) << command << arguments;
      EXPECT_EQ(targets(), sent) << command << arguments;
      EXPECT_TRUE(woken()) << command << arguments;
    }
  }
};

TEST_F(BPlayback, PlaysAnItemOrADiscTrackByItsIdAndRefusesAnIdOfNoKind) {
  // The track number is added to 12000000: track 2 becomes 12000002, and track 1000000 becomes
  // 13000000, which is refused under that sum rather than under the number the page sent.
  check({
      {"vevidoz_play_item", R"({"id": 2000003})", {"/b2cgi.fcgi?playID&2000003&sonos=0&time=…"}},
      {"vevidoz_play_item", R"({"id": 4000001})", {"/b2cgi.fcgi?playID&4000001&sonos=0&time=…"}},
      {"vevidoz_play_item",
       R"({"id": 5000000})",
       {},
       refusal("5000000 isn't something that can be played.")},
      {"vevidoz_play_cd", R"({"track": 0})", {"/b2cgi.fcgi?playID&12000000&sonos=0&time=…"}},
      {"vevidoz_play_cd", R"({"track": 2})", {"/b2cgi.fcgi?playID&12000002&sonos=0&time=…"}},
      {"vevidoz_play_cd",
       R"({"track": 1000000})",
       {},
       refusal("13000000 isn't something that can be played.")},
  });
  // The unit left over from check() is the one of the last row, so a new one is connected before
  // its state is read.
  connect(kB3);
  EXPECT_EQ(answer_to(PageCall("vevidoz_play_item", R"({"id": 2000003})")), "null");
  EXPECT_EQ(unit().state().own.track()->title, "The Lantern Keeper");
  EXPECT_TRUE(unit().state().own.playing);
}

TEST_F(BPlayback, QueuesAlbumsTracksAndPlaylistsAndOnlyAB3TakesThem) {
  const auto refused = [](std::string_view id) {
    return refusal(fmt::format("{} isn't something that can be queued.", id));
  };
  // Being playable doesn't make an id queueable: 12000001 lies in the range that vevidoz_play_cd
  // plays, yet is refused here. The B2 row differs from the refusals, since its request does go
  // out and the failure is the unit's own 404.
  check({
      {"vevidoz_queue", R"({"id": 4000001})", {"/b2cgi.fcgi?queueID&id=4000001&sonos=0&time=…"}},
      {"vevidoz_queue", R"({"id": 1000003})", {"/b2cgi.fcgi?queueID&id=1000003&sonos=0&time=…"}},
      {"vevidoz_queue", R"({"id": 3000001})", {}, refused("3000001")},
      {"vevidoz_queue", R"({"id": 6000001})", {}, refused("6000001")},
      {"vevidoz_queue", R"({"id": 12000001})", {}, refused("12000001")},
      {"vevidoz_queue", R"({"id": 7})", {}, refused("7")},
      {"vevidoz_queue",
       R"({"id": 2000001})",
       {"/b2cgi.fcgi?queueID&id=2000001&sonos=0&time=…"},
       R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 404)."})",
       kB2},
  });
  connect(kB3);
  // One queued id adds two entries, so the growth is measured against the size before the call.
  const auto before = unit().state().own.queue.size();
  EXPECT_EQ(answer_to(PageCall("vevidoz_queue", R"({"id": 1000003})")), "null");
  EXPECT_EQ(unit().state().own.queue.size(), before + 2);
}

TEST_F(BPlayback, SeekSendsThousandthsOfTheTrackRoundedAwayFromTheEven) {
  // Fractions outside 0 to 1 are clamped, so -3 gives 0 and 7 gives 1000. 0.0025 makes 2.5
  // thousandths and is sent as 3, where rounding to even would give 2. 1e999 is beyond a double
  // and is refused, not clamped to 1000.
  check({
      {"vevidoz_seek", R"({"fraction": 0.5})", {"/b2cgi.fcgi?seek&pos=500&time=…"}},
      {"vevidoz_seek", R"({"fraction": -3})", {"/b2cgi.fcgi?seek&pos=0&time=…"}},
      {"vevidoz_seek", R"({"fraction": 7})", {"/b2cgi.fcgi?seek&pos=1000&time=…"}},
      {"vevidoz_seek", R"({"fraction": 0.0025})", {"/b2cgi.fcgi?seek&pos=3&time=…"}},
      {"vevidoz_seek", R"({"fraction": 1e999})", {}, refusal("That isn't a point in the track.")},
      {"vevidoz_set_shuffle", R"({"on": true})", {"/b2cgi.fcgi?setRandom&random=1&time=…"}},
      {"vevidoz_set_shuffle", R"({"on": false})", {"/b2cgi.fcgi?setRandom&random=0&time=…"}},
  });
  connect(kB3);
  EXPECT_EQ(answer_to(PageCall("vevidoz_set_shuffle", R"({"on": true})")), "null");
  EXPECT_TRUE(unit().state().shuffle);
}

// A zone other than the unit's own speakers goes with every play; moving within a track is for the
// unit's own speakers alone.
TEST_F(BPlayback, PlaysInTheChosenZoneAndSeeksOnlyOnTheUnitsOwnSpeakers) {
  connect(kB3);
  session().client().zones.set(address(), 3);
  EXPECT_EQ(answer_to(PageCall("vevidoz_play_item", R"({"id": 1000001})")), "null");
  EXPECT_EQ(answer_to(PageCall("vevidoz_queue", R"({"id": 2000009})")), "null");
  EXPECT_EQ(answer_to(PageCall("vevidoz_seek", R"({"fraction": 0.5})")),
            refusal("Corvani can only move through a track on the Vevidoz's own speakers."));
  EXPECT_TRUE(woken());
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?playID&1000001&sonos=3&time=…",
                                     "/b2cgi.fcgi?queueID&id=2000009&sonos=3&time=…"));
  // Zones are numbered from 1 in requests and from 0 in the state, so zone 3 is at index 2.
  const auto landing = unit().state().zones[2].playback;
  EXPECT_EQ(landing.queue.size(), 4U);
  EXPECT_EQ(landing.queue.back().id, 2'000'009U);
}

// A play that may have reached the unit is not sent again; a seek or a shuffle is.
TEST_F(BPlayback, OnlyARequestThatCannotHaveArrivedIsSentAgain) {
  connect(kB3);
  for (const auto& [command, arguments, sent] :
       std::vector<std::tuple<std::string, std::string, int>>{
           {"vevidoz_play_item", R"({"id": 2000001})", 1},
           {"vevidoz_queue", R"({"id": 2000001})", 1},
           {"vevidoz_seek", R"({"fraction": 0.1})", 2},
           {"vevidoz_set_shuffle", R"({"on": true})", 2},
       }) {
    unit().clear_record();
    // The fault hits one request and is then used up, so a repeated command gets through: two
    // targets and "null". A command that isn't repeated leaves one target and the unreachable
    // answer.
    unit().add_fault(sim::Fault::cut().times(1));
    const auto answer = answer_to(PageCall(command, arguments));
    EXPECT_EQ(targets().size(), sent) << command;
    EXPECT_EQ(answer, sent == 1 ? kUnreachableAnswer : "null") << command;
    EXPECT_TRUE(woken());
  }
}

}  // namespace
}  // namespace corvani::test
