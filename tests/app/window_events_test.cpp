/*
 * Sends window events through on_window_event and follows what closing and focus changes lead to.
 * Closing quits or hides, depending on the keep-in-tray preference and on whether a tray is shown.
 * The first hide also gives a notice, and a marker file in the data folder keeps later closes and
 * later runs quiet. A full-screen window is hidden by a task on the runtime, so that result has to
 * be waited for.
 */
#include "app/window_events.h"

#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>

#include "app/fake_shell.h"
#include "app/keep_in_tray.h"
#include "helix/session/shared.h"
#include "support/log_capture.h"
#include "support/tasks.h"
#include "support/temp_folder.h"

namespace corvani::app {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// In the terms of a Linux desktop, which has no Start menu and no taskbar settings.
constexpr std::string_view kNotice =
    "Corvani is still running: Open it again from its icon in the notification area, or start "
    "Corvani again from your applications. If the icon is hidden, look behind the arrow of the "
    "notification area or in your panel's settings. To quit when closed instead, see Corvani's "
    "Settings.";

// Quick enough that a test waits for none of it.
constexpr FullScreenExit kQuickExit{.check = 1ms, .checks = 30, .settle = 1ms};

class WindowEvents : public testing::Test {
 protected:
  WindowEvents() {
    // Sends the data folder, and with it the marker, into this test's own folder. The last
    // argument overwrites the value that an earlier test in the same process has set.
    setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
    state_.put(keep_);
    state_.put(session_.shared);
  }
  // Ends tasks that may still be hiding the window while everything they could use is alive; app_,
  // declared last, would be the first member to go.
  ~WindowEvents() override { runtime_.shutdown(); }

  void send(const shell::WindowEvent& event) { on_window_event(app_, event, kQuickExit); }
  Path marker() const { return folder_ / "com.dwensile.corvani" / "tray-notice-given"; }

  test::LogCapture log_;
  test::TempFolder folder_;
  test::FakeShell shell_;
  std::shared_ptr<KeepInTray> keep_ = std::make_shared<KeepInTray>();
  helix::SessionTask session_ = helix::SessionShared::create({
      .store = helix::DeviceStore(folder_ / "device.json"),
      .listener = [](const helix::SessionSnapshot&) {},
  });
  commands::SharedState state_;
  Runtime runtime_;
  AppContext app_{.shell = shell_, .runtime = runtime_, .state = state_};
};

TEST_F(WindowEvents, ClosingWithoutKeepInTrayQuitsAndSaysNothing) {
  app_keep_in_tray(*keep_, false);
  send(shell::CloseRequested{});
  EXPECT_THAT(shell_.exits(), ElementsAre(0));
  EXPECT_THAT(shell_.fake_window().done(), IsEmpty());
  EXPECT_THAT(shell_.notices(), IsEmpty());
}

TEST_F(WindowEvents, ClosingHidesAndGivesTheNoticeOnceEver) {
  // No preference has been set, so this also shows that a new KeepInTray keeps the window.
  send(shell::CloseRequested{});
  EXPECT_THAT(shell_.fake_window().done(), ElementsAre("hide"));
  EXPECT_THAT(shell_.notices(), ElementsAre(kNotice));
  EXPECT_TRUE(std::filesystem::is_regular_file(marker()));

  send(shell::CloseRequested{});
  // Stands for the next start of the program: a new shell with the same data folder. The marker on
  // disk, and not anything in memory, is what stops the second notice.
  test::FakeShell next_run;
  give_tray_notice(next_run, folder_ / "com.dwensile.corvani");
  EXPECT_THAT(shell_.fake_window().done(), ElementsAre("hide", "hide"));
  EXPECT_THAT(shell_.notices(), ElementsAre(kNotice));
  EXPECT_THAT(next_run.notices(), IsEmpty());
  EXPECT_THAT(shell_.exits(), IsEmpty());

  // The user's preference may come back at any time.
  app_keep_in_tray(*keep_, false);
  // The preference is read at each close, so the change counts without a restart.
  send(shell::CloseRequested{});
  EXPECT_THAT(shell_.exits(), ElementsAre(0));
}

TEST_F(WindowEvents, WithNoTrayClosingQuitsAndATrayThatGoesGivesTheWindowBack) {
  ASSERT_TRUE(shell_.create_tray("Corvani", {}));
  test::FakeTray& tray = *shell_.tray();
  tray.set_shown(false);
  // The tray is already not shown when following begins. That starting state has to be picked up
  // here, as no change would report it.
  follow_tray(shell_, tray, keep_);

  // Nothing could bring a hidden window back, so the preference cannot hold.
  send(shell::CloseRequested{});
  EXPECT_THAT(shell_.exits(), ElementsAre(0));
  EXPECT_THAT(shell_.fake_window().done(), IsEmpty());
  EXPECT_THAT(shell_.notices(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(marker()));

  tray.set_shown(true);
  send(shell::CloseRequested{});
  // Still the one exit from before: with the tray shown, the same preference hides the window
  // again.
  EXPECT_THAT(shell_.exits(), ElementsAre(0));
  EXPECT_THAT(shell_.fake_window().done(), ElementsAre("hide"));
  EXPECT_THAT(shell_.notices(), ElementsAre(kNotice));

  // The window hidden in it comes back when the tray goes.
  tray.set_shown(false);
  EXPECT_THAT(shell_.fake_window().done(), ElementsAre("hide", "show"));
  send(shell::CloseRequested{});
  EXPECT_THAT(shell_.exits(), ElementsAre(0, 0));
  // The page hears of changes only. The tray that was missing from the start sent no event, so the
  // first one says true.
  EXPECT_THAT(shell_.events(), ElementsAre(test::Event{"app:tray", R"({"tray":true})"},
                                           test::Event{"app:tray", R"({"tray":false})"}));
}

TEST_F(WindowEvents, ANoticeThatCannotBeNotedIsNotGivenAndIsTriedAgain) {
  // Something that is no folder stands where the data folder's parent should be.
  ASSERT_TRUE(write_file(folder_ / "not a folder", ""));
  setenv("XDG_CONFIG_HOME", (folder_ / "not a folder").c_str(), 1);
  send(shell::CloseRequested{});
  EXPECT_THAT(shell_.fake_window().done(), ElementsAre("hide"));
  // The marker is written before the notice is given. If it cannot be written, the notice waits
  // for a later close; otherwise it would come back at every one.
  EXPECT_THAT(shell_.notices(), IsEmpty());
  EXPECT_THAT(log_.lines(), ElementsAre(testing::StartsWith(
                                "[corvani_lib::tray][WARN] Couldn't note that the tray notice "
                                "was given: ")));

  setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
  send(shell::CloseRequested{});
  EXPECT_THAT(shell_.notices(), ElementsAre(kNotice));
}

TEST_F(WindowEvents, ANoticeThatTheDesktopRefusesIsNotTriedAgain) {
  shell_.notice_failure = "no notices here";
  send(shell::CloseRequested{});
  send(shell::CloseRequested{});
  // The reverse of a marker that cannot be written: here it is in place before the desktop
  // refuses, so the second close tries nothing and a single warning is logged.
  EXPECT_THAT(
      log_.lines(),
      ElementsAre("[corvani_lib::tray][WARN] The tray notice wasn't shown: no notices here"));
  EXPECT_TRUE(std::filesystem::exists(marker()));
}

TEST_F(WindowEvents, AFullScreenWindowLeavesFullScreenBeforeItHides) {
  // Still in full screen at the first two looks.
  shell_.fake_window().stay_full_screen(3);
  send(shell::CloseRequested{});
  EXPECT_THAT(shell_.fake_window().done(), ElementsAre("leave full screen"));
  // The hide comes from a task that looks again at intervals, not from the close itself, so the
  // test waits for the second entry.
  ASSERT_TRUE(test::eventually([&] { return shell_.fake_window().done().size() == 2; }));
  EXPECT_THAT(shell_.fake_window().done(), ElementsAre("leave full screen", "hide"));
  EXPECT_THAT(shell_.notices(), ElementsAre(kNotice));
}

TEST(HideAfterFullScreen, HidesWhenTheWindowNeverLeavesFullScreen) {
  test::FakeWindow window;
  window.stay_full_screen(1000);
  // Far more looks than the 30 allowed would still find full screen, so the limit alone ends the
  // waiting. Hiding late beats a window that never closes.
  test::run(hide_after_fullscreen(window, kQuickExit));
  // There is no "leave full screen" here: the close handler asks for that, and this function only
  // waits and hides.
  EXPECT_THAT(window.done(), ElementsAre("hide"));
  // It looked the given number of times, and no more.
  int left = 0;
  // Each look uses up one of the 1000, so counting the rest tells how many were made: 30 checks
  // leave 970.
  while (window.is_full_screen()) {
    ++left;
  }
  EXPECT_EQ(left, 1000 - kQuickExit.checks);
}

TEST_F(WindowEvents, GainingTheFocusWakesTheSessionOnce) {
  helix::SessionShared& session = *session_.shared;
  send(shell::FocusChanged{.focused = true});
  // The focus was never lost before this event, so it is no gain and leaves no permit.
  EXPECT_FALSE(session.wake().take());

  send(shell::FocusChanged{.focused = false});
  EXPECT_FALSE(session.focused());
  EXPECT_FALSE(session.wake().take());

  send(shell::FocusChanged{.focused = true});
  EXPECT_TRUE(session.focused());
  EXPECT_TRUE(session.wake().take());
  send(shell::FocusChanged{.focused = true});
  // take() above used up the permit, so one found here would have come from the repeated event.
  EXPECT_FALSE(session.wake().take());
}

}  // namespace
}  // namespace corvani::app
