/*
 * Checks the arithmetic of fit_into on a table of sizes, then fit_to_screen on a fake window that
 * records what it is told. The second part covers the choice of screen, the log line, and that a
 * window needing no change gets none.
 */
#include "app/screen_fit.h"

#include <gmock/gmock.h>

#include "support/log_capture.h"

namespace corvani::app {
namespace {

using shell::Position;
using shell::Size;
using shell::WorkArea;

constexpr WorkArea kScreen{.position = {0, 0}, .size = {1920, 1040}};

TEST(ScreenFit, ShrinksOnlyWhereTheWindowIsTooLargeAndCentresIt) {
  // In the first row the frame takes 2000 - 1984 = 16 by 1200 - 1161 = 39, which leaves 1904 by
  // 1001 inside. The second keeps its width and is centred at (1920 - 1000) / 2 = 460. The third
  // adds the screen's own origin: 40 + (1040 - 700) / 2 = 210. An exact fit needs no change.
  struct Case {
    Size outer;
    Size inner;
    WorkArea area;
    std::optional<Fit> fit;
  };
  for (const auto& [outer, inner, area, fit] : std::vector<Case>{
           {{2000, 1200}, {1984, 1161}, kScreen, Fit{{1904, 1001}, {0, 0}}},
           {{1000, 1200}, {984, 1161}, kScreen, Fit{{984, 1001}, {460, 0}}},
           {{2000, 700}, {1984, 661}, {{-1920, 40}, {1920, 1040}}, Fit{{1904, 661}, {-1920, 210}}},
           {{1920, 1040}, {1904, 1001}, kScreen, std::nullopt},
           // A frame that reads larger than the window leaves no room rather than wrapping round.
           {{3000, 1200}, {0, 0}, kScreen, Fit{{0, 0}, {0, 0}}},
       }) {
    EXPECT_EQ(fit_into(outer, inner, area), fit) << outer.width << "x" << outer.height;
  }
}

class FakeWindow : public shell::Window {
 public:
  // By default the window's own screen is unknown and the window is too large for the primary one.
  std::optional<WorkArea> current = std::nullopt;
  std::optional<WorkArea> primary = kScreen;
  Size outer{2000, 1200};
  Size inner{1984, 1161};
  std::optional<Size> inner_set;
  std::optional<Position> moved_to;

  std::optional<WorkArea> current_work_area() const override { return current; }
  std::optional<WorkArea> primary_work_area() const override { return primary; }
  Size outer_size() const override { return outer; }
  Size inner_size() const override { return inner; }
  // Only noted; the sizes reported stay as they were.
  void set_inner_size(Size size) override { inner_set = size; }
  void set_outer_position(Position position) override { moved_to = position; }
  void show() override {}
  void hide() override {}
  void unminimise() override {}
  void focus() override {}
  bool is_full_screen() const override { return false; }
  void leave_full_screen() override {}
};

TEST(ScreenFit, FitsToThePrimaryScreenWhenTheWindowsOwnIsUnknown) {
  const test::LogCapture log;
  FakeWindow window;
  fit_to_screen(window);
  EXPECT_EQ(window.inner_set, (Size{1904, 1001}));
  EXPECT_EQ(window.moved_to, (Position{0, 0}));
  EXPECT_THAT(log.lines(), testing::ElementsAre("[corvani_lib::screen_fit][INFO] The window is "
                                                "bigger than the screen; fitting it to "
                                                "1904\u00d71001"));
}

TEST(ScreenFit, LeavesAWindowThatFitsOrHasNoScreen) {
  const test::LogCapture log;
  FakeWindow fits;
  fits.current = WorkArea{{0, 0}, {2560, 1400}};
  fit_to_screen(fits);
  // Its own screen is unknown by default, so removing the primary one leaves none to fit to.
  FakeWindow nowhere;
  nowhere.primary = std::nullopt;
  fit_to_screen(nowhere);
  for (const FakeWindow* window : {&fits, &nowhere}) {
    EXPECT_EQ(window->inner_set, std::nullopt);
    EXPECT_EQ(window->moved_to, std::nullopt);
  }
  EXPECT_THAT(log.lines(), testing::IsEmpty());
}

}  // namespace
}  // namespace corvani::app
