#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/json.h"

namespace corvani::shell {

// The page reaches the shell's own operations through `invoke`, under names that start so. No
// command of the application does.
inline constexpr std::string_view kShellNamePrefix = "shell:";

bool is_shell_name(std::string_view name);

enum class Theme { system, light, dark };

// Opens an address in the system's browser.
struct OpenAddress {
  std::string address;
  bool operator==(const OpenAddress&) const = default;
};

// The window's frame and the engine's colour scheme follow it.
struct SetTheme {
  Theme theme = Theme::system;
  bool operator==(const SetTheme&) const = default;
};

struct IsFullScreen {
  bool operator==(const IsFullScreen&) const = default;
};

// Whether the desktop shows the tray now, so that the page offers keeping the window there only
// where that can work.
struct IsTrayShown {
  bool operator==(const IsTrayShown&) const = default;
};

// Moves the window with the pointer while the button that the page saw go down stays down.
struct StartDragging {
  bool operator==(const StartDragging&) const = default;
};

// Everything of the shell's that is open to the page. Dialogs, notifications, shortcuts, updating
// and the window's remembered state are the core's alone.
using PageOperation = std::variant<OpenAddress, SetTheme, IsFullScreen, IsTrayShown, StartDragging>;

// Reads a call of one of the shell's names. A failure is the text that the page's promise is
// rejected with: an operation that the page may not use, arguments that cannot be read, or an
// address that is not exactly one of `openable_addresses`.
std::expected<PageOperation, std::string> read_page_operation(
    std::string_view name, const JsonObject& arguments,
    std::span<const std::string> openable_addresses);

}  // namespace corvani::shell
