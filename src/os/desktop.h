#pragma once

#include <string_view>

namespace corvani::os {

// Whether the user has asked the desktop to keep motion down, by turning its animations off.
bool prefers_reduced_motion();

// What the notice says when the window closes to the tray: where to find the program again on
// this system's desktop, and where to make closing quit instead.
std::string_view tray_notice_body();

// Whether a panel may show the tray icon's menu over the session bus, reading a "_" in a label as
// the mark of the item's key. Elsewhere the toolkit's own menus mark keys with "&".
bool tray_menu_may_be_on_the_bus();

}  // namespace corvani::os
