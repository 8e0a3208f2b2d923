#include "app/window_events.h"

#include <filesystem>
#include <system_error>
#include <variant>

#include "app/folders.h"
#include "app/keep_in_tray.h"
#include "base/async/sleep.h"
#include "base/log.h"
#include "helix/session/shared.h"
#include "os/desktop.h"

namespace corvani::app {
namespace {

constexpr Log kLog("corvani_lib::tray");

constexpr std::string_view kMarker = "tray-notice-given";
constexpr std::string_view kNoticeTitle = "Corvani is still running";

void on_close(const AppContext& app, const FullScreenExit& exit) {
  // A window hidden where no tray shows could only come back through a second start, which few
  // would guess. Minimising instead would need a task bar or a dock to come back from, which not
  // every desktop has, and under Wayland a program can neither learn that it was minimised nor
  // bring itself back. So closing quits, as the user's gesture says, and no notice is owed.
  const auto keep = app.state.find<KeepInTray>();
  if (!keep || !keep->hides()) {
    app.shell.exit(0);
    return;
  }
  shell::Window& window = app.shell.window();
  if (window.is_full_screen()) {
    window.leave_full_screen();
    app.runtime.spawn(hide_after_fullscreen(window, exit));
  } else {
    window.hide();
  }
  give_tray_notice(app.shell, data_folder());
}

void on_focus(const AppContext& app, bool focused) {
  const auto session = app.state.find<helix::SessionShared>();
  if (!session) {
    return;
  }
  // Gaining the focus ends the slower pause of an unfocused window at once.
  if (const bool was = session->set_focused(focused); !was && focused) {
    session->wake().notify_one();
  }
}

FileResult<void> write_marker(const Path& file) {
  if (auto folder = create_folder_for(file); !folder) {
    return folder;
  }
  return write_file(file, "");
}

}  // namespace

void on_window_event(const AppContext& app, const shell::WindowEvent& event,
                     const FullScreenExit& exit) {
  if (std::holds_alternative<shell::CloseRequested>(event)) {
    on_close(app, exit);
  } else if (const auto* focus = std::get_if<shell::FocusChanged>(&event)) {
    on_focus(app, focus->focused);
  }
}

Task<void> hide_after_fullscreen(shell::Window& window, FullScreenExit exit) {
  for (int check = 0; check < exit.checks; ++check) {
    co_await sleep_for(exit.check);
    if (!window.is_full_screen()) {
      break;
    }
  }
  co_await sleep_for(exit.settle);
  window.hide();
}

void give_tray_notice(shell::Shell& shell, const FileResult<Path>& data_folder) {
  if (!data_folder) {
    return;
  }
  const Path marker = *data_folder / kMarker;
  std::error_code failure;
  if (std::filesystem::exists(std::filesystem::symlink_status(marker, failure))) {
    return;
  }
  if (const auto written = write_marker(marker); !written) {
    kLog.warn("Couldn't note that the tray notice was given: {}", written.error().message());
    return;
  }
  if (const auto shown = shell.notify(kNoticeTitle, os::tray_notice_body()); !shown) {
    kLog.warn("The tray notice wasn't shown: {}", shown.error());
  }
}

}  // namespace corvani::app
