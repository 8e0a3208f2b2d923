#pragma once

#include <atomic>

namespace corvani::app {

// Whether closing the window keeps Corvani running in the tray. The page sends the user's
// preference at start and whenever it changes; until then it holds.
struct KeepInTray {
  std::atomic<bool> keep = true;
};

void app_keep_in_tray(KeepInTray& close, bool keep);

}  // namespace corvani::app
