/*
 * Checks how a window's place and size are saved, read back and fitted to the screens there are
 * now. Reading either gives a state that can be used, with its size cut to a limit, or none at
 * all. The size to show and whether the window can be reached are then worked out from the work
 * areas passed in, so these tests need no real screen.
 */
#include "shell/window_state.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/temp_folder.h"

namespace corvani::shell {
namespace {

TEST(WindowState, ReadsBackWhatWasWritten) {
  const test::TempFolder folder;
  // The test does not make the config folder, so writing has to create it.
  const Path file = folder / "config/.window-state.json";
  // A negative position is valid: it lies left of the main screen.
  const WindowState state{
      .position = {-1200, 40}, .size = {980, 740}, .maximised = true, .full_screen = false};
  ASSERT_TRUE(write_window_state(file, state));
  EXPECT_EQ(read_window_state(file), state);
}

TEST(WindowState, AnUnusableFileGivesNoState) {
  const test::TempFolder folder;
  EXPECT_EQ(read_window_state(folder / "missing"), std::nullopt);
  // In order: no text, no object, no width to show, a missing height, a position beyond 32 bits
  // and a fraction. One bad field discards the whole state.
  for (const auto* text :
       {"", "[]", R"({"x":0,"y":0,"width":0,"height":740})", R"({"x":0,"y":0,"width":980})",
        R"({"x":3000000000,"y":0,"width":980,"height":740})",
        R"({"x":0.5,"y":0,"width":980,"height":740})"}) {
    ASSERT_TRUE(write_file(folder / "state", text));
    EXPECT_EQ(read_window_state(folder / "state"), std::nullopt) << text;
  }
}

TEST(WindowState, ASizeTooLargeToDrawIsCut) {
  const test::TempFolder folder;
  // Each side is cut by itself and the proportions are not kept: 8193 by 740 becomes 8192 by 740,
  // not a smaller height too.
  for (const auto& [width, height, read] :
       std::vector<std::tuple<std::uint64_t, std::uint64_t, Size>>{
           {8192, 8192, {8192, 8192}},
           {8193, 740, {8192, 740}},
           {46340, 46340, {8192, 8192}},
           {980, 4294967295, {980, 8192}},
       }) {
    // Doubled braces are fmt's way to write single ones. The text leaves out full_screen, which
    // reading must accept.
    ASSERT_TRUE(
        write_file(folder / "state",
                   fmt::format(R"({{"x":10,"y":20,"width":{},"height":{},"maximised":true}})",
                               width, height)));
    EXPECT_EQ(read_window_state(folder / "state"),
              (WindowState{.position = {10, 20}, .size = read, .maximised = true}))
        << width << "x" << height;
  }
}

// Larger than every screen, it is shown one pixel larger than the largest, which the fit at start
// sees as too large, and fits as it would have fitted the size remembered.
TEST(WindowState, AWindowLargerThanTheScreensIsShownJustLarger) {
  // The limits come from different screens: the greatest width is 1920 and the greatest height
  // 1200, so the most shown is 1921 by 1201. A side within its limit stays, as 1200 does beside
  // the cut 2000.
  const std::vector<WorkArea> screens{{{0, 0}, {1920, 1040}}, {{1920, 0}, {1280, 1200}}};
  for (const auto& [remembered, shown] : std::vector<std::pair<Size, Size>>{
           {{980, 740}, {980, 740}},
           {{1921, 1201}, {1921, 1201}},
           {{2000, 1200}, {1921, 1200}},
           {{60000, 60000}, {1921, 1201}},
           {{4294967295, 4294967295}, {1921, 1201}},
       }) {
    EXPECT_EQ(size_to_show(screens, remembered), shown)
        << remembered.width << "x" << remembered.height;
  }
  // Without screens there is nothing to compare with, and the size stays as it is.
  EXPECT_EQ(size_to_show({}, {8192, 8192}), (Size{8192, 8192}));
}

TEST(WindowState, AWindowOnAScreenThatHasGoneIsOutOfReach) {
  const std::vector<WorkArea> screens{{{0, 0}, {1920, 1040}}, {{1920, 0}, {1280, 1000}}};
  // At least 100 pixels of the width must show. The second screen ends at 1920 + 1280 = 3200, so a
  // window at 3100 just passes and one at 3101 shows 99. On the left, -880 + 980 leaves 100.
  for (const auto& [position, reachable] : std::vector<std::pair<Position, bool>>{
           {{100, 100}, true},
           {{3000, 500}, true},  // Mostly on the second screen.
           {{3100, 500}, true},  // Its left 100 pixels still show.
           {{3101, 500}, false},
           {{-880, 200}, true},  // Its right 100 pixels show.
           {{-881, 200}, false},
           {{200, 1001}, false},  // Only 39 pixels below the top of the taskbar.
           {{5000, 5000}, false},
       }) {
    EXPECT_EQ(can_be_reached(screens, position, {980, 740}), reachable)
        << position.x << "," << position.y;
  }
  EXPECT_FALSE(can_be_reached({}, {0, 0}, {980, 740}));
}

}  // namespace
}  // namespace corvani::shell
