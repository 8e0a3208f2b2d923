#pragma once

#include <string_view>

namespace corvani::app {

// The window's title, the tray's tooltip, the texts that name the program, and the log's name.
inline constexpr std::string_view kProductName = "Corvani";

}  // namespace corvani::app
