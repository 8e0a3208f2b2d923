/*
 * Answers for Windows: the motion preference is read afresh from the system at each call, while
 * the notice text and the tray answer are fixed.
 */
#include "os/desktop.h"

#include <windows.h>

namespace corvani::os {

// The setting "Show animations in Windows".
bool prefers_reduced_motion() {
  BOOL animations = TRUE;
  // A failed query gives false; only a successful read of FALSE gives true.
  return SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0) && !animations;
}

std::string_view tray_notice_body() {
  return "Open it again from Start, or from its icon by the clock. If the icon is hidden: Settings "
         "\u203a Personalisation \u203a Taskbar \u203a Other system tray icons. To quit when "
         "closed instead, see Corvani's Settings.";
}

bool tray_menu_may_be_on_the_bus() { return false; }

}  // namespace corvani::os
