/*
 * Brings up the parts of the running program in the order of their needs: window, tray, shared
 * objects, then the session. The objects go into the shared state, where commands find them by
 * type, and some are also handed to the session's listener, so both sides work on the same ones.
 * The session's task is started last, when all that its listener uses exists.
 */
#include "app/setup.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "app/folders.h"
#include "app/help_links.h"
#include "app/history/history.h"
#include "app/keep_in_tray.h"
#include "app/media_keys.h"
#include "app/product.h"
#include "app/screen_fit.h"
#include "app/session_change.h"
#include "app/tray.h"
#include "app/updates/pending.h"
#include "app/updates/update_host.h"
#include "base/text.h"
#include "base/try.h"
#include "commands/save_places.h"
#include "helix/device_store.h"
#include "helix/session/loop.h"
#include "helix/session/shared.h"

namespace corvani::app {
namespace {

// File errors become text here because `setup_app` fails with a string, and TRY_ASSIGN hands the
// error on as it is.
template <class T>
std::expected<T, std::string> or_text(FileResult<T> result) {
  if (!result) {
    return std::unexpected(result.error().message());
  }
  return *std::move(result);
}

// The shell's own objects, which it keeps as long as the program runs.
template <class T>
std::shared_ptr<T> borrowed(T& object) {
  // A pointer that shares an empty owner: it points at the object but never deletes it, so the
  // object has to outlive every copy.
  return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

}  // namespace

std::optional<helix::DeviceAddr> helix_address_from_environment() {
  const char* text = std::getenv("HELIX_ADDRESS");
  if (!text || !is_valid_utf8(text)) {
    return std::nullopt;
  }
  // Text that does not parse counts as if the variable were unset; it does not stop the start.
  auto address = helix::parse_unit_address(text);
  return address ? std::optional(*std::move(address)) : std::nullopt;
}

std::expected<void, std::string> setup_app(const AppContext& app) {
  shell::Shell& shell = app.shell;
  commands::SharedState& state = app.state;

  fit_to_screen(shell.window());
  shell.add_menu_handler([&shell](std::string_view id) { open_help_link(shell, id); });
  TRY_ASSIGN(shell::Tray* const tray, shell.create_tray(std::string(kProductName), tray_menu()));
  // `app` is captured by copy, as the handler runs long after this function and its parameter are
  // gone.
  shell.add_menu_handler([app](std::string_view id) { on_tray_menu_event(app, id); });

  TRY_ASSIGN(const Path data, or_text(data_folder()));
  // One history for two users: the state gets a copy of the pointer here, and the listener takes
  // this one below. It must not be used after that move.
  auto history = open_history(data / "listening-log.jsonl");
  state.put(history);
  state.put(std::make_shared<commands::SavePlaces>());
  auto keep = std::make_shared<KeepInTray>();
  // `follow_tray` gets its copy before `keep` is moved into the state.
  follow_tray(shell, *tray, keep);
  state.put(std::move(keep));
  state.put(borrowed(shell.file_dialogs()));

  auto env_address = helix_address_from_environment();
  TRY_ASSIGN(const Path configuration, or_text(configuration_folder()));
  helix::DeviceStore store(configuration / "device.json");

  // Nothing in this function makes the media keys: they must be in the state before it runs for
  // the listener to have them.
  auto listener = session_listener(shell, *tray, std::move(history), state.find<MediaKeys>());
  auto session = helix::SessionShared::create({
      .env_address = std::move(env_address),
      .store = std::move(store),
      .listener = std::move(listener),
  });
  // The shared half is stored before `session` is moved into the loop, which leaves nothing to
  // read here.
  state.put(session.shared);

  state.put(std::make_shared<UpdateHost>(UpdateHost{.restart = [&shell] { shell.restart(); }}));
  state.put(std::make_shared<PendingUpdate>());

  // Runs until the program ends: the task's own share keeps its command channel open.
  app.runtime.spawn(helix::session_loop(std::move(session)));
  return {};
}

}  // namespace corvani::app
