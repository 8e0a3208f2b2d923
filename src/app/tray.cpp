/*
 * Holds the tray's menu, the words for what is playing and the actions behind the items. The items
 * and their handler are tied together only by id strings, and the first item's text is replaced
 * from outside with each change of the session. Playback items become media actions sent through
 * the runtime, while the others act on the shell directly.
 */
#include "app/tray.h"

#include <fmt/format.h>

#include "app/media_keys.h"

namespace corvani::app {

const shell::Menu& tray_menu() {
  // The ids are matched in `on_tray_menu_event`, and "now" in `on_session_change`; a change here
  // has to be made there too. The first text stands until the first snapshot arrives.
  static const shell::Menu kMenu{
      shell::MenuItem{.id = "now", .text = "Looking for a Vevidoz\u2026", .enabled = false},
      shell::MenuSeparator{},
      shell::MenuItem{.id = "play", .text = "Play / Stop"},
      shell::MenuItem{.id = "next", .text = "Next"},
      shell::MenuItem{.id = "back", .text = "Back"},
      shell::MenuSeparator{},
      shell::MenuItem{.id = "show", .text = "Show Corvani"},
      shell::MenuItem{.id = "quit", .text = "Quit"},
  };
  return kMenu;
}

// A paused track still shows: the text says what is loaded, not whether it plays.
std::string now_playing_text(const helix::SessionSnapshot& snapshot) {
  // The phase is tested as well because a status can outlast the connection it came from.
  if (!snapshot.status || snapshot.phase != helix::SessionPhase::connected) {
    return "Not connected to a Vevidoz";
  }
  const helix::UnitStatus& status = *snapshot.status;
  if (!status.track) {
    return "Nothing playing";
  }
  // Track "Dawn" without an artist gives "Dawn"; with the artist "Ada" it gives "Dawn — Ada".
  if (!status.artist) {
    return *status.track;
  }
  return fmt::format("{} \u2014 {}", *status.track, *status.artist);
}

void on_tray_menu_event(const AppContext& app, std::string_view id) {
  if (id == "play") {
    send_media_action(app.runtime, app.state, MediaAction::play_stop);
  } else if (id == "next") {
    send_media_action(app.runtime, app.state, MediaAction::next);
  } else if (id == "back") {
    send_media_action(app.runtime, app.state, MediaAction::back);
  } else if (id == "show") {
    show_main_window(app.shell);
  } else if (id == "quit") {
    app.shell.exit(0);
  }
}

void show_main_window(shell::Shell& shell) {
  shell::Window& window = shell.window();
  // Focus comes last, since a hidden or minimised window has to be on the screen before it can
  // take the keyboard.
  window.show();
  window.unminimise();
  window.focus();
}

void on_second_instance(shell::Shell& shell) { show_main_window(shell); }

}  // namespace corvani::app
