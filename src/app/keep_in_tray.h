#pragma once

#include <atomic>
#include <memory>

#include "base/json.h"
#include "shell/shell.h"

namespace corvani::app {

// Whether closing the window keeps Corvani running in the tray. The page sends the user's
// preference at start and whenever it changes; until then it holds. Only a tray that the desktop
// shows can bring a hidden window back, so without one closing quits, whatever the preference.
struct KeepInTray {
  std::atomic<bool> keep = true;
  std::atomic<bool> tray = true;

  bool hides() const { return keep.load() && tray.load(); }
};

void app_keep_in_tray(KeepInTray& close, bool keep);

// Keeps `close` up to date with the desktop's tray, and tells the page of each change with the
// event "app:tray" {"tray": whether the desktop shows it now}; the page asks the shell how it
// stands at first. When the tray goes, the window shows again. The shell and the tray outlive it.
void follow_tray(shell::Shell& shell, shell::Tray& tray, std::shared_ptr<KeepInTray> close);

}  // namespace corvani::app
