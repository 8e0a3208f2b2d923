/*
 * Sends the disc commands through answer_to to a simulated Helix and checks the text that comes
 * back, the targets that the unit recorded and whether the session was woken. connect() comes
 * first in each test, and a fault or a state change must be set before the command that should
 * meet it. Targets pile up during a test, so one list at the end also shows which calls sent
 * nothing.
 */
#include <gmock/gmock.h>

#include "commands/unit_fixture.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using HelixCd = UnitCommandsTest;

TEST_F(HelixCd, TracksGivesEveryTitleInTheDiscsOrder) {
  connect();
  unit().change([](sim::State& state) {
    state.disc.tracks.push_back({.title = "Slipway Reprise"});
    // The entity is part of the stored title and comes back undecoded.
    state.disc.tracks.push_back({.title = "Harbour &amp; Home"});
  });
  EXPECT_EQ(answer_to(PageCall("helix_tracks")),
            R"(["Overture for Tin Whistle","Cartwheels","Night Ferry","Slipway Reprise",)"
            R"("Harbour &amp; Home"])");
  EXPECT_THAT(targets(), ElementsAre("/getTracks"));
  EXPECT_FALSE(woken());
}

TEST_F(HelixCd, TracksNeedsAList) {
  connect();
  // An entry without a title is named by its place, counted from 1, and the bare 7 becomes the
  // text "7". An empty list is a valid answer, but an object or HTML is not.
  for (
      const auto& [reply, answer] : std::vector<std::pair<std::string, std::string>>{
          {"[]", "[]"},
          {R"([{}, {"Track": "Coda"}, 7])", R"(["Track 1","Coda","7"])"},
          {"{}",
           R"(failure:{"code":"badReply","message":"The Vevidoz sent a reply Corvani couldn't read."})"},
          {"<html></html>",
           R"(failure:{"code":"badReply","message":"The Vevidoz sent a reply Corvani couldn't read."})"},
      }) {
    unit().add_fault(sim::Fault::body(reply).only("getTracks").times(1));
    EXPECT_EQ(answer_to(PageCall("helix_tracks")), answer) << reply;
  }
}

TEST_F(HelixCd, PlayTrackPlaysThePlaceInTheListAndWakesTheSession) {
  connect();
  EXPECT_EQ(answer_to(PageCall("helix_play_track", R"({"index": 0})")), "null");
  EXPECT_EQ(answer_to(PageCall("helix_play_track", R"({"index": 2})")), "null");
  EXPECT_THAT(targets(), ElementsAre("/playTrack?track=0", "/playTrack?track=2"));
  EXPECT_TRUE(woken());
  EXPECT_TRUE(unit().state().own.playing);
  EXPECT_EQ(unit().state().own.place, 2U);

  // The range is left to the unit: index 9 is sent, and the session is woken although the unit
  // answers 400.
  EXPECT_EQ(
      answer_to(PageCall("helix_play_track", R"({"index": 9})")),
      R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 400)."})");
  EXPECT_TRUE(woken());
}

TEST_F(HelixCd, SnippetTakesTwoFourOrEightSeconds) {
  connect();
  EXPECT_EQ(answer_to(PageCall("helix_set_snippet", R"({"seconds": 8})")), "null");
  EXPECT_EQ(unit().state().snippet_seconds, 8U);
  EXPECT_TRUE(woken());
  // A refused length still wakes the session, but the target list below shows that none of these
  // was sent.
  for (const std::uint32_t seconds : {0U, 3U, 16U, 4294967295U}) {
    EXPECT_EQ(
        answer_to(PageCall("helix_set_snippet", fmt::format(R"({{"seconds": {}}})", seconds))),
        fmt::format(
            R"(failure:{{"code":"invalid","message":"Snippet duration must be 2, 4 or 8 seconds, not {}."}})",
            seconds));
    EXPECT_TRUE(woken()) << seconds;
  }
  EXPECT_THAT(targets(), ElementsAre("/Event?duration=8"));
}

// Playing may already have started when the answer is lost, and starting it again would jump
// back; the snippet's length may be set twice.
TEST_F(HelixCd, ALostPlayIsNotSentAgainButALostSnippetIs) {
  connect();
  // Each fault cuts one request. The play gives up after it, while the snippet's second try gets
  // through.
  unit().add_fault(sim::Fault::cut().times(1));
  EXPECT_EQ(answer_to(PageCall("helix_play_track", R"({"index": 1})")),
            R"(failure:{"code":"unreachable","message":"The Vevidoz did not answer."})");
  unit().add_fault(sim::Fault::cut().times(1));
  EXPECT_EQ(answer_to(PageCall("helix_set_snippet", R"({"seconds": 2})")), "null");
  EXPECT_THAT(targets(),
              ElementsAre("/playTrack?track=1", "/Event?duration=2", "/Event?duration=2"));
}

}  // namespace
}  // namespace corvani::test
