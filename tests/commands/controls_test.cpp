/*
 * Sends control commands to a simulated unit as page calls and compares the answer given to the
 * page with the request targets the unit recorded. Tests of single calls go through check(), which
 * connects a unit per case and also expects the session to be woken. Tests that depend on earlier
 * calls, such as a room picked before a key press or a fault set on the unit, connect once and
 * make their calls in order. An answer is compared as text: "null" for success without a value, or
 * "failure:" followed by the error as JSON.
 */
#include <gmock/gmock.h>

#include "commands/unit_fixture.h"
#include "helix/client/zone_choice.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Controls = UnitCommandsTest;

const sim::Options kBSeries{.family = sim::Family::b3};

// One call and what it must lead to. The targets are the full list of requests, so an empty list
// means that nothing may reach the unit. The default answer is that of a success, so just the
// failing cases spell one out.
struct Case {
  sim::Options unit;
  std::string command;
  std::string arguments;
  std::vector<std::string> targets;
  std::string answer = "null";
};

// Each case with a fresh unit: what it received, what the page was answered, and that the
// session was woken either way.
void check(UnitCommandsTest& test, const std::vector<Case>& cases) {
  // The names bind by position, so they must follow the field order of Case. Swapping command and
  // arguments there would still compile, as both are strings.
  for (const auto& [unit, command, arguments, targets, answer] : cases) {
    test.connect(unit);
    EXPECT_EQ(test.answer_to(PageCall(command, arguments)), answer) << command << arguments;
    EXPECT_EQ(test.targets(), targets) << command << arguments;
    EXPECT_TRUE(test.woken()) << command << arguments;
  }
}

TEST_F(Controls, PressSendsTheKeyInTheFormOfTheFamily) {
  check(*this,
        {
            {{}, "helix_press", R"({"key": "next"})", {"/Event?key=next"}},
            {{}, "helix_press", R"({"key": "eject"})", {"/Event?key=eject"}},
            {kBSeries, "helix_press", R"({"key": "play"})", {"/b2cgi.fcgi?play&sonos=0&time=…"}},
        });
  // Refers to the unit of the last case, the B-series one that was sent "play", so the order of
  // the cases matters here.
  EXPECT_TRUE(unit().state().own.playing);
}

// The pick is remembered between calls: picking only reads the status, and the later key and
// volume requests carry sonos=3, where a unit without a pick gets sonos=0.
TEST_F(Controls, PressPlaysToTheChosenRoom) {
  connect(kBSeries);
  EXPECT_EQ(answer_to(PageCall("helix_pick_zone", R"({"zone": "Landing"})")), "null");
  EXPECT_EQ(answer_to(PageCall("helix_press", R"({"key": "eject"})")), "null");
  EXPECT_EQ(answer_to(PageCall("helix_set_volume", R"({"volume": 150})")), "null");
  EXPECT_THAT(targets(),
              ElementsAre("/b2cgi.fcgi?status&time=…", "/b2cgi.fcgi?eject&sonos=3&time=…",
                          "/b2cgi.fcgi?vol100&sonos=3&time=…"));
  // Room numbers in requests start at 1 because 0 means the unit's own speakers, so sonos=3 is the
  // entry at index 2. The volume of 150 was cut to 100 on the way.
  EXPECT_EQ(unit().state().zones[2].playback.volume, 100U);
}

// The upper limit is 100 for both families, but the lower one differs: 0 is raised to 1 for a
// Helix and sent as 0 to a B-series.
TEST_F(Controls, VolumeIsKeptWithinWhatTheFamilyTakes) {
  check(*this,
        {
            {{}, "helix_set_volume", R"({"volume": 0})", {"/setVolume?volume=1"}},
            {{}, "helix_set_volume", R"({"volume": 35})", {"/setVolume?volume=35"}},
            {{}, "helix_set_volume", R"({"volume": 150})", {"/setVolume?volume=100"}},
            {kBSeries, "helix_set_volume", R"({"volume": 0})", {"/b2cgi.fcgi?vol0&sonos=0&time=…"}},
            {kBSeries,
             "helix_set_volume",
             R"({"volume": 255})",
             {"/b2cgi.fcgi?vol100&sonos=0&time=…"}},
        });
}

TEST_F(Controls, AFailedRequestIsAnsweredAndStillWakesTheSession) {
  connect();
  // Set without a count or a filter, so it stays in force for the three commands below.
  unit().add_fault(sim::Fault::status(503));
  for (const auto& [command, arguments] : std::vector<std::pair<std::string, std::string>>{
           {"helix_press", R"({"key": "back"})"},
           {"helix_set_volume", R"({"volume": 20})"},
           {"helix_pick_zone", R"({"zone": "Kitchen"})"},
       }) {
    EXPECT_EQ(
        answer_to(PageCall(command, arguments)),
        R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 503)."})")
        << command;
    EXPECT_TRUE(woken()) << command;
  }
}

// A key that may have been pressed already is not pressed twice; setting a volume again does no
// harm.
TEST_F(Controls, ALostKeyPressIsNotSentAgainButALostVolumeIs) {
  connect();
  // Cuts a single request. The key press therefore shows up once in the targets and fails, with no
  // second attempt that could skip two tracks.
  unit().add_fault(sim::Fault::cut().times(1));
  EXPECT_EQ(answer_to(PageCall("helix_press", R"({"key": "next"})")),
            R"(failure:{"code":"unreachable","message":"The Vevidoz did not answer."})");
  // The first fault was used up by the key press, so the volume needs its own. Its first request
  // is lost and the repeat gets through, which gives two equal targets and a success.
  unit().add_fault(sim::Fault::cut().times(1));
  EXPECT_EQ(answer_to(PageCall("helix_set_volume", R"({"volume": 20})")), "null");
  EXPECT_THAT(targets(),
              ElementsAre("/Event?key=next", "/setVolume?volume=20", "/setVolume?volume=20"));
}

// The name is sent with its leading space and with &, + and ? percent-encoded, so that it stays
// one query value. A name that is empty or just spaces is refused before a request is made.
TEST_F(Controls, PickZoneSendsAHelixTheZoneAsTyped) {
  check(*this,
        {
            {{}, "helix_pick_zone", R"({"zone": " Kitchen"})", {"/pickZone?zone=%20Kitchen"}},
            {{},
             "helix_pick_zone",
             R"({"zone": "R&B + Soul?"})",
             {"/pickZone?zone=R%26B%20%2B%20Soul%3F"}},
            {{},
             "helix_pick_zone",
             R"({"zone": "  "})",
             {},
             R"(failure:{"code":"invalid","message":"Choose a zone."})"},
            {{},
             "helix_pick_zone",
             R"({"zone": ""})",
             {},
             R"(failure:{"code":"invalid","message":"Choose a zone."})"},
        });
}

// The name must match a room in the status exactly, so "kitchen" does not find "Kitchen". The
// choice is kept on this side, which is why the status is the one request seen.
TEST_F(Controls, PickZoneChoosesABSeriesRoomFromItsStatusAndSendsNoChoice) {
  check(*this,
        {
            {kBSeries, "helix_pick_zone", R"({"zone": "Landing"})", {"/b2cgi.fcgi?status&time=…"}},
            {kBSeries,
             "helix_pick_zone",
             R"({"zone": "Garden Room"})",
             {"/b2cgi.fcgi?status&time=…"},
             R"(failure:{"code":"invalid","message":"There's no \"Garden Room\" to play to."})"},
            {kBSeries,
             "helix_pick_zone",
             R"({"zone": "kitchen"})",
             {"/b2cgi.fcgi?status&time=…"},
             R"(failure:{"code":"invalid","message":"There's no \"kitchen\" to play to."})"},
        });
  connect(kBSeries);
  // Even with no rooms in the status, the unit's own speakers can be picked by name, and they have
  // index 0.
  unit().change([](sim::State& state) { state.zones.clear(); });
  EXPECT_EQ(answer_to(PageCall("helix_pick_zone", R"({"zone": "Vevidoz speakers"})")), "null");
  EXPECT_EQ(helix::zone_index(session().client(), address()), 0U);
}

TEST_F(Controls, AnUnknownRoomKeepsTheEarlierChoice) {
  connect(kBSeries);
  EXPECT_EQ(answer_to(PageCall("helix_pick_zone", R"({"zone": "Kitchen"})")), "null");
  EXPECT_EQ(helix::zone_index(session().client(), address()), 1U);
  // The answer is JSON text, in which the quotes around the name are escaped, hence the
  // backslashes in the expected part.
  EXPECT_THAT(answer_to(PageCall("helix_pick_zone", R"({"zone": "Attic"})")),
              testing::HasSubstr("There's no \\\"Attic\\\" to play to."));
  EXPECT_EQ(helix::zone_index(session().client(), address()), 1U);
  // This name would be accepted if the status arrived, so the failed status is what stops it. Had
  // the choice been stored before the status was read, the index would now be 0 instead of 1.
  unit().add_fault(sim::Fault::status(500).only("status"));
  EXPECT_THAT(answer_to(PageCall("helix_pick_zone", R"({"zone": "Vevidoz speakers"})")),
              testing::HasSubstr("HTTP 500"));
  EXPECT_EQ(helix::zone_index(session().client(), address()), 1U);
  EXPECT_TRUE(woken());
}

}  // namespace
}  // namespace corvani::test
