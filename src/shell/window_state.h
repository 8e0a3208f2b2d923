#pragma once

#include <optional>
#include <span>

#include "base/files.h"
#include "shell/window.h"

namespace corvani::shell {

// The window as it was left: its place and size when neither maximised nor full screen, in the
// toolkit's logical pixels, and the two states that it returns to. It is always shown and decorated
// again, whatever it was: a window that ended hidden in the tray must not start out of sight.
struct WindowState {
  Position position;
  Size size;
  bool maximised = false;
  bool full_screen = false;
  bool operator==(const WindowState&) const = default;
};

// Nothing when there is no usable state: the window then opens as described. A side longer than
// any screen could show is cut to a length that can still be drawn, and then fitted to the screen.
std::optional<WindowState> read_window_state(const Path& file);
FileResult<void> write_window_state(const Path& file, const WindowState& state);

// Whether a window at this place would show enough of itself on one of the screens to be taken
// hold of. A screen that has gone since can leave a remembered window out of reach.
bool can_be_reached(std::span<const WorkArea> screens, Position position, Size size);

// The size to show a remembered window at: no side longer than one pixel more than the longest that
// any of the screens has, so that the fit at start still sees that it was larger, and fits it as it
// would have. A window far larger than its screen costs its whole area in memory as it is first
// drawn, gigabytes for one of 8192 pixels a side. Without screens, the size as it is.
Size size_to_show(std::span<const WorkArea> screens, Size size);

}  // namespace corvani::shell
