/*
 * Checks that the reduced-motion answer follows Windows' own animation setting, read anew after
 * each change, and that the tray notice has its exact wording.
 */
#include "os/desktop.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace corvani {
namespace {

void show_animations(bool shown) {
  // Not written to the user's profile: it lasts until the session ends.
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                    reinterpret_cast<void*>(static_cast<INT_PTR>(shown)), 0));
}

TEST(ReducedMotion, FollowsTheSettingThatShowsAnimations) {
  show_animations(false);
  EXPECT_TRUE(os::prefers_reduced_motion());

  // Coming second, this also leaves animations on for later tests.
  show_animations(true);
  EXPECT_FALSE(os::prefers_reduced_motion());
}

TEST(TrayNotice, SaysWhereWindowsKeepsTheIconAndWhereToQuitOnClosing) {
  EXPECT_EQ(os::tray_notice_body(),
            "Open it again from Start, or from its icon by the clock. If the icon is hidden: "
            "Settings \u203a Personalisation \u203a Taskbar \u203a Other system tray icons. To "
            "quit when closed instead, see Corvani's Settings.");
}

}  // namespace
}  // namespace corvani
