/*
 * Checks the reports that only B-series units give, information and log, and the rescan of their
 * disk. The simulated unit answers from its own state, except where a fault replaces one reply to
 * a given command. Besides the answer, the tests compare the requests that reached the unit, since
 * a refused rescan must stop after asking for the status. A Helix is refused without any request.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "commands/unit_fixture.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kBadReply =
    R"(failure:{"code":"badReply","message":"The Vevidoz sent a reply Corvani couldn't read."})";

// A B-series status that says what the drive and the unit are busy with.
std::string status_saying(const Json& cd_status, const Json& background) {
  // A null argument leaves its key out altogether, which makes an absent field a different case
  // from one with an odd value such as 7 or false.
  JsonObject status{{"source", "CD"}, {"volume", "30"}, {"random", "0"}};
  if (!cd_status.is_null()) {
    status["cdstatus"] = cd_status;
  }
  if (!background.is_null()) {
    status["background"] = background;
  }
  return write_json(status);
}

using UnitReport = UnitCommandsTest;

TEST_F(UnitReport, InformationIsReadFromTheUnitsPage) {
  connect({.family = sim::Family::b2});
  // Counts and sizes come as the unit writes them, and its address stays out of the report.
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_unit_info")),
      R"({"version":"2.14.3","tracks":11,"albums":4,"artists":3,)"
      R"("formats":[["WAV",0],["FLAC",11],["MP3",0]],"capacityGb":931.5,"usedGb":12.3,)"
      R"("usbTracks":2,"usbAlbums":1,"usbArtists":1,"raw":{"version":"2.14.3",)"
      R"("tracks":"11","albums":4,"artists":3,"wavs":"0","flacs":11,"mp3s":"0",)"
      R"("capacity":"931.5 GB","used":"12.3GB","USBTracks":"2","usbAlbums":1,"usbArties":1}})");
  // The fault changes a single reply, to a list where an object belongs.
  unit().add_fault(sim::Fault::body("[]").only("getWebInfo").times(1));
  EXPECT_EQ(answer_to(PageCall("vevidoz_unit_info")), kBadReply);
  // Two calls made two requests: an unreadable reply is not asked for again.
  EXPECT_THAT(targets(),
              ElementsAre("/b2cgi.fcgi?getWebInfo&time=…", "/b2cgi.fcgi?getWebInfo&time=…"));
  EXPECT_FALSE(woken());
}

TEST_F(UnitReport, TheLogIsReadRoundByRoundUntilTheUnitHasNoMore) {
  connect({.family = sim::Family::b3});
  // The line loses its trailing spaces, blank entries are dropped, and an entry that is no text is
  // kept as its JSON. The empty list in the next reply ends the reading.
  unit().add_fault(
      sim::Fault::body(R"(["boot: up  ", "", "   ", {"x":1}])").only("getWebDebug").times(1));
  unit().add_fault(sim::Fault::body("[]").only("getWebDebug").times(1));
  EXPECT_EQ(answer_to(PageCall("vevidoz_unit_log")), R"(["boot: up","{\"x\":1}"])");
  EXPECT_EQ(targets().size(), 2U);
}

TEST_F(UnitReport, ALongLogStopsAfterTenRoundsAndKeepsTheNewest200Lines) {
  connect({.family = sim::Family::b3});
  unit().change([](sim::State& state) {
    state.log.clear();
    for (int line = 1; line <= 600; ++line) {
      state.log.push_back(fmt::format("line {}", line));
    }
  });
  std::vector<std::string> newest;
  for (int line = 301; line <= 500; ++line) {
    newest.push_back(fmt::format(R"("line {}")", line));
  }
  EXPECT_EQ(answer_to(PageCall("vevidoz_unit_log")), fmt::format("[{}]", fmt::join(newest, ",")));
  EXPECT_EQ(targets().size(), 10U);
}

TEST_F(UnitReport, ALogRoundThatIsNoListFailsTheWholeLog) {
  connect({.family = sim::Family::b3});
  // A list wrapped in an object doesn't count as a list, and no partial log is returned.
  unit().add_fault(sim::Fault::body(R"({"lines": ["a"]})").only("getWebDebug").times(1));
  EXPECT_EQ(answer_to(PageCall("vevidoz_unit_log")), kBadReply);
}

TEST_F(UnitReport, ARescanWaitsForTheRipAndForTheUnitsOtherWork) {
  connect({.family = sim::Family::b3});
  const std::string rip = R"(failure:{"code":"invalid","message":"Wait for the rip to finish )"
                          R"(before rescanning the disk."})";
  auto busy = [](std::string_view what) {
    return fmt::format(R"(failure:{{"code":"invalid","message":"The Vevidoz is busy: {}. Try )"
                       R"(again when it's finished."}})",
                       what);
  };
  // The drive is looked at first, and a text about a rip refuses the rescan whatever its case or
  // spacing, even " RIP DONE ". Background work then refuses unless it is idle in any case, absent
  // or not a text, and its trimmed words go into the message. "Ripping to USB" as background
  // counts as such work, not as a rip of the drive.
  for (const auto& [cd_status, background, answer] :
       std::vector<std::tuple<Json, Json, std::string>>{
           {Json("Ripping track 4 of 12"), Json("Idle"), rip},
           {Json(" RIP DONE "), Json(), rip},
           {Json(), Json("Idle"), "null"},
           {Json(), Json("IDLE"), "null"},
           {Json(7), Json(false), "null"},
           {Json("Ready"), Json("  Scanning USB  "), busy("Scanning USB")},
           {Json("Ready"), Json("Ripping to USB"), busy("Ripping to USB")},
       }) {
    // All rows share one unit, so the record is emptied to hold this row's requests only.
    unit().clear_record();
    // Only the status is made up; a scanDisk still reaches the unit. The scan it starts can't
    // disturb later rows, as their status is made up too.
    unit().add_fault(
        sim::Fault::body(status_saying(cd_status, background)).only("?status").times(1));
    EXPECT_EQ(answer_to(PageCall("vevidoz_rescan_disk")), answer)
        << write_json(cd_status) << " " << write_json(background);
    // "null" is the answer of success, and only then does a scan request follow the status.
    if (answer == "null") {
      EXPECT_THAT(targets(),
                  ElementsAre("/b2cgi.fcgi?status&time=…", "/b2cgi.fcgi?scanDisk&time=…"));
    } else {
      EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?status&time=…"));
    }
  }
  EXPECT_FALSE(woken());
}

TEST_F(UnitReport, ARescanReachesTheSimulatedDisk) {
  connect({.family = sim::Family::b2});
  EXPECT_EQ(answer_to(PageCall("vevidoz_rescan_disk")), "null");
  // The answer came when the scan had begun, not when it was done, so the unit is still busy at
  // the second call.
  EXPECT_EQ(unit().state().background(), "Scanning disk");
  // The unit says so in its status, and a second rescan waits for it.
  EXPECT_EQ(answer_to(PageCall("vevidoz_rescan_disk")),
            R"(failure:{"code":"invalid","message":"The Vevidoz is busy: Scanning disk. Try again )"
            R"(when it's finished."})");
}

TEST_F(UnitReport, AHelixHasNoneOfIt) {
  // Without a connection the family is unknown, so the missing unit is what the answer tells.
  for (const auto* name : {"vevidoz_unit_info", "vevidoz_unit_log", "vevidoz_rescan_disk"}) {
    EXPECT_EQ(answer_to(PageCall(name)),
              R"(failure:{"code":"notConnected","message":"Not connected to a Vevidoz."})");
  }
  connect();
  // Once a Helix is connected the same calls fail by family, before anything is sent.
  for (const auto* name : {"vevidoz_unit_info", "vevidoz_unit_log", "vevidoz_rescan_disk"}) {
    EXPECT_EQ(answer_to(PageCall(name)),
              R"(failure:{"code":"invalid","message":"The Helix doesn't do that."})")
        << name;
  }
  EXPECT_THAT(targets(), IsEmpty());
}

}  // namespace
}  // namespace corvani::test
