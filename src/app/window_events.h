#pragma once

#include "app/app_context.h"
#include "base/async/task.h"
#include "base/files.h"
#include "shell/window.h"

// What closing the window means, and what its focus tells the session.
namespace corvani::app {

// How a window in full screen is hidden: it is given time to leave full screen first, or the
// desktop may show it again half drawn.
struct FullScreenExit {
  Duration check = 100ms;   // Between two looks at whether it still is in full screen.
  int checks = 30;          // Looks at most; then it is hidden all the same.
  Duration settle = 700ms;  // From the look that finds it out of full screen to hiding it.
};

// Closing quits, unless keep-in-tray is on and the desktop shows the tray: then the window hides,
// and the first time ever a notice says that Corvani still runs. Gaining the focus makes the
// session look at the unit at once; while the window has it, the session looks more often.
void on_window_event(const AppContext& app, const shell::WindowEvent& event,
                     const FullScreenExit& exit = {});

Task<void> hide_after_fullscreen(shell::Window& window, FullScreenExit exit);

// Once for this user of this computer: a marker file in the data folder remembers it.
void give_tray_notice(shell::Shell& shell, const FileResult<Path>& data_folder);

}  // namespace corvani::app
