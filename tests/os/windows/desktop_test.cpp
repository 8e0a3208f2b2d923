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

  show_animations(true);
  EXPECT_FALSE(os::prefers_reduced_motion());
}

}  // namespace
}  // namespace corvani
