#pragma once

#include <string>
#include <string_view>

#include "app/app_context.h"
#include "helix/session/snapshot.h"
#include "shell/tray.h"

// The tray's icon and menu, and bringing the window back.
namespace corvani::app {

// Its first item says what plays, and is not for clicking.
const shell::Menu& tray_menu();

// What the tray's first item and the second line of its tooltip say of the session.
std::string now_playing_text(const helix::SessionSnapshot& snapshot);

// The tray's items; ids that are not the tray's are left to other handlers.
void on_tray_menu_event(const AppContext& app, std::string_view id);

void show_main_window(shell::Shell& shell);

// A later start of the program has ended; it wanted the window.
void on_second_instance(shell::Shell& shell);

}  // namespace corvani::app
