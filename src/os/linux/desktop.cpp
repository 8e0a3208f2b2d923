#include "os/desktop.h"

#include <array>
#include <cstdio>
#include <string>

namespace corvani::os {

// The desktops built on GNOME's settings (GNOME, Cinnamon, MATE, Budgie) keep the choice there, and
// GTK follows it. A desktop without them has made no such choice.
bool prefers_reduced_motion() {
  FILE* answer =
      popen("gsettings get org.gnome.desktop.interface enable-animations 2>/dev/null", "r");
  if (!answer) {
    return false;
  }
  std::string text;
  std::array<char, 64> block{};
  while (fgets(block.data(), static_cast<int>(block.size()), answer)) {
    text += block.data();
  }
  return pclose(answer) == 0 && text.starts_with("false");
}

// Linux desktops differ in where they keep their panel and their list of applications, so this
// names what they all have rather than the menus of one.
std::string_view tray_notice_body() {
  return "Open it again from its icon in the notification area, or start Corvani again from your "
         "applications. If the icon is hidden, look behind the arrow of the notification area or "
         "in your panel's settings. To quit when closed instead, see Corvani's Settings.";
}

// Most panels take tray icons over the session bus; an X11 tray takes the toolkit's own menu.
bool tray_menu_may_be_on_the_bus() { return true; }

}  // namespace corvani::os
