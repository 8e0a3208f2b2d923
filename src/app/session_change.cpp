#include "app/session_change.h"

#include <fmt/format.h>

#include "app/product.h"
#include "app/tray.h"
#include "base/log.h"

namespace corvani::app {
namespace {

constexpr Log kLog("corvani_lib");

}  // namespace

void on_session_change(shell::Shell& shell, shell::Tray& tray, History& history, MediaKeys* keys,
                       const helix::SessionSnapshot& snapshot) {
  // A unit that is being looked for again may still say what it played.
  if (snapshot.status) {
    record_playing(history, *snapshot.status);
  }
  const std::string now = now_playing_text(snapshot);
  tray.set_item_text("now", now);
  // The toolkit takes a tooltip for markup only where a tag comes before its first line break:
  // under the product's name, the unit's names show as they are.
  tray.set_tooltip(fmt::format("{}\n{}", kProductName, now));
  if (keys) {
    keys->show(snapshot);
  }
  if (const auto emitted = shell.emit_event("helix:state", helix::to_json(snapshot)); !emitted) {
    kLog.warn("Could not update the interface: {}", emitted.error());
  }
}

helix::SessionListener session_listener(shell::Shell& shell, shell::Tray& tray,
                                        std::shared_ptr<History> history,
                                        std::shared_ptr<MediaKeys> keys) {
  return [&shell, &tray, history = std::move(history),
          keys = std::move(keys)](const helix::SessionSnapshot& snapshot) {
    on_session_change(shell, tray, *history, keys.get(), snapshot);
  };
}

}  // namespace corvani::app
