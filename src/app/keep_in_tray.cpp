#include "app/keep_in_tray.h"

#include "base/log.h"

namespace corvani::app {
namespace {

constexpr Log kLog("corvani_lib::tray");

Json tray_json(bool shown) { return Json(JsonObject{{"tray", shown}}); }

}  // namespace

void app_keep_in_tray(KeepInTray& close, bool keep) { close.keep.store(keep); }

void follow_tray(shell::Shell& shell, shell::Tray& tray, std::shared_ptr<KeepInTray> close) {
  close->tray.store(tray.shown());
  tray.on_shown_change([&shell, close](bool shown) {
    close->tray.store(shown);
    kLog.info("The desktop's tray has {}", shown ? "come" : "gone");
    // A window hidden in a tray that goes, as when the panel that held it ends, would have nothing
    // left to bring it back. Showing a window that shows already does nothing.
    if (!shown) {
      shell.window().show();
    }
    if (const auto emitted = shell.emit_event("app:tray", tray_json(shown)); !emitted) {
      kLog.warn("Could not tell the interface of the tray: {}", emitted.error());
    }
  });
}

}  // namespace corvani::app
