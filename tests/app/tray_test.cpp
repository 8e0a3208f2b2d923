/*
 * Checks the tray's side of the program against a fake shell that records what it is told: the
 * text for what is loaded, the menu and its commands, and the links to help pages. The fixture
 * sends a snapshot through on_session_change, and its tests read that change back from the tray's
 * texts, the page's events and the history file. The tray has to exist before the first change,
 * because change() dereferences it. The menu and link tests need no snapshot and build a shell of
 * their own.
 */
#include "app/tray.h"

#include <gmock/gmock.h>

#include "app/fake_shell.h"
#include "app/help_links.h"
#include "app/history/history.h"
#include "app/session_change.h"
#include "helix/session/snapshot.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace corvani::app {
namespace {

using helix::SessionPhase;
using helix::SessionSnapshot;
using helix::UnitStatus;
using testing::ElementsAre;
using testing::IsEmpty;

SessionSnapshot with(SessionPhase phase, std::optional<UnitStatus> status) {
  return {.phase = phase, .device = helix::DeviceAddr{"192.168.1.50"}, .status = std::move(status)};
}

UnitStatus playing(std::optional<std::string> track, std::optional<std::string> artist,
                   bool plays = true) {
  return {.playing = plays, .artist = std::move(artist), .track = std::move(track)};
}

TEST(NowPlaying, SaysWhatIsLoadedOnlyWhileConnected) {
  struct Case {
    SessionSnapshot snapshot;
    std::string text;
  };
  // A stopped unit keeps its text, a missing track outweighs a known artist, and a status left
  // from before a lost connection is not shown. The default snapshot, with neither connection nor
  // status, reads the same as a lost unit.
  for (const auto& [snapshot, text] : std::vector<Case>{
           {with(SessionPhase::connected, playing("Song", "Band")), "Song \u2014 Band"},
           {with(SessionPhase::connected, playing("Song", "Band", false)), "Song \u2014 Band"},
           {with(SessionPhase::connected, playing("Song", std::nullopt)), "Song"},
           {with(SessionPhase::connected, playing(std::nullopt, "Band")), "Nothing playing"},
           {with(SessionPhase::reconnecting, playing("Song", "Band")),
            "Not connected to a Vevidoz"},
           {with(SessionPhase::connected, std::nullopt), "Not connected to a Vevidoz"},
           {SessionSnapshot{}, "Not connected to a Vevidoz"},
       }) {
    EXPECT_EQ(now_playing_text(snapshot), text) << helix::to_json(snapshot);
  }
}

class SessionChange : public testing::Test {
 protected:
  // EXPECT and not ASSERT, because a constructor cannot use GoogleTest's fatal checks.
  SessionChange() { EXPECT_TRUE(shell_.create_tray("Corvani", tray_menu())); }

  void change(const SessionSnapshot& snapshot) {
    on_session_change(shell_, *shell_.tray(), *history_, nullptr, snapshot);
  }

  test::LogCapture log_;
  test::TempFolder folder_;
  test::FakeShell shell_;
  // Must stay below folder_: members are built in this order, and the path is taken from the
  // folder.
  std::shared_ptr<History> history_ = open_history(folder_ / "listening-log.jsonl");
};

TEST_F(SessionChange, ShowsWhatPlaysAndHandsThePageTheWholeSnapshot) {
  const auto snapshot = with(SessionPhase::connected, playing("Song", "Band"));
  change(snapshot);
  EXPECT_EQ(shell_.tray()->texts().at("now"), "Song \u2014 Band");
  EXPECT_EQ(shell_.tray()->tooltip(), "Corvani\nSong \u2014 Band");
  EXPECT_THAT(shell_.events(),
              ElementsAre(test::Event{"helix:state", write_json(helix::to_json(snapshot))}));
  EXPECT_THAT(read_history(history_->file(), 10),
              ElementsAre(testing::Field(&Play::track, "Song")));
}

// Recording follows what the unit's status says, not the phase. The first change plays while
// reconnecting and is recorded; the second is connected but stopped, so "Other" is not. Both still
// reach the page, hence two events.
TEST_F(SessionChange, ALostUnitThatStillPlaysIsRecorded) {
  change(with(SessionPhase::reconnecting, playing("Song", "Band")));
  change(with(SessionPhase::connected, playing("Other", "Band", false)));
  EXPECT_THAT(read_history(history_->file(), 10),
              ElementsAre(testing::Field(&Play::track, "Song")));
  EXPECT_EQ(shell_.events().size(), 2U);
}

TEST_F(SessionChange, AnInterfaceThatCannotBeToldIsLoggedAndTheNextChangeIsTried) {
  shell_.event_failure = "the page is gone";
  change(SessionSnapshot{});
  EXPECT_THAT(log_.lines(),
              ElementsAre("[corvani_lib][WARN] Could not update the interface: the page is gone"));
  // The tray is up to date although the page could not be told, so one failure does not hold back
  // the other.
  EXPECT_EQ(shell_.tray()->tooltip(), "Corvani\nNot connected to a Vevidoz");
  shell_.event_failure.reset();
  change(SessionSnapshot{});
  // One event for two changes: the shell keeps no record of the one that failed.
  EXPECT_EQ(shell_.events().size(), 1U);
}

TEST(TrayMenu, StartsLookingForAUnitAboveItsCommands) {
  std::vector<std::string> shown;
  // An entry is either an item or something without id and text, shown here as "---". The ids
  // matter as much as the texts: "now" is the entry that a session change rewrites, and the rest
  // are what on_tray_menu_event receives.
  for (const auto& entry : tray_menu()) {
    if (const auto* item = std::get_if<shell::MenuItem>(&entry)) {
      shown.push_back(item->id + ":" + item->text + (item->enabled ? "" : " (greyed)"));
    } else {
      shown.emplace_back("---");
    }
  }
  EXPECT_THAT(shown,
              ElementsAre("now:Looking for a Vevidoz\u2026 (greyed)", "---", "play:Play / Stop",
                          "next:Next", "back:Back", "---", "show:Show Corvani", "quit:Quit"));
}

TEST(TrayMenu, ShowBringsTheWindowBackAndQuitEnds) {
  test::FakeShell shell;
  Runtime runtime;
  commands::SharedState state;
  const AppContext app{.shell = shell, .runtime = runtime, .state = state};
  on_tray_menu_event(app, "show");
  on_tray_menu_event(app, "help:privacy");
  on_tray_menu_event(app, "play");  // No session yet: nothing to send to.
  // These three steps come from "show" alone; the help link and "play" leave the window as it is.
  EXPECT_THAT(shell.fake_window().done(), ElementsAre("show", "unminimise", "focus"));
  EXPECT_THAT(shell.exits(), IsEmpty());
  on_tray_menu_event(app, "quit");
  EXPECT_THAT(shell.exits(), ElementsAre(0));
}

TEST(HelpLinks, OpenOnlyTheirOwnPages) {
  test::FakeShell shell;
  // The prefix alone is not enough and neither is a bare word: "help:nothing" opens no page, just
  // like "helix" and "play". The two known ids open theirs in the order they were given.
  for (const std::string_view id :
       {"help:privacy", "helix", "play", "help:nothing", "help:terms"}) {
    open_help_link(shell, id);
  }
  EXPECT_THAT(shell.opened(),
              ElementsAre("https://corvani.example/privacy", "https://corvani.example/terms"));
}

}  // namespace
}  // namespace corvani::app
