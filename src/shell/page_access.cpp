/*
 * Turns a call that the page makes by name into a typed `PageOperation` or an error text, and
 * carries nothing out itself. `read_page_operation` compares the name with a fixed list and hands
 * the two operations that take arguments to readers of their own; the other three ignore whatever
 * arguments come along.
 */
#include "shell/page_access.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

namespace corvani::shell {
namespace {

constexpr std::string_view kOpen = "shell:open";
constexpr std::string_view kSetTheme = "shell:set_theme";
constexpr std::string_view kIsFullScreen = "shell:is_full_screen";
constexpr std::string_view kIsTrayShown = "shell:is_tray_shown";
constexpr std::string_view kStartDragging = "shell:start_dragging";

std::string invalid(std::string_view key, std::string_view name, std::string_view reason) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, name, reason);
}

std::expected<PageOperation, std::string> read_open(
    const JsonObject& arguments, std::span<const std::string> openable_addresses) {
  const auto address = if_string(arguments.if_contains("address"));
  if (!address) {
    return std::unexpected(invalid("address", kOpen, "expected a text"));
  }
  if (std::ranges::find(openable_addresses, *address) == openable_addresses.end()) {
    return std::unexpected(fmt::format("Corvani does not open {}.", *address));
  }
  return OpenAddress{std::string(*address)};
}

std::expected<PageOperation, std::string> read_set_theme(const JsonObject& arguments) {
  static constexpr std::array<std::pair<std::string_view, Theme>, 2> kThemes{{
      {"light", Theme::light},
      {"dark", Theme::dark},
  }};
  const Json* theme = arguments.if_contains("theme");
  // A missing key and an explicit null mean the same: follow the system.
  if (!theme || theme->is_null()) {
    return SetTheme{Theme::system};
  }
  const auto name = if_string(theme);
  // Names match exactly, case included: "dark" gives `Theme::dark`, while "Dark" ends in the error
  // below.
  const auto* known =
      std::ranges::find(kThemes, name.value_or(""), &std::pair<std::string_view, Theme>::first);
  if (known == kThemes.end()) {
    return std::unexpected(invalid("theme", kSetTheme, R"(expected "light", "dark" or null)"));
  }
  return SetTheme{known->second};
}

}  // namespace

bool is_shell_name(std::string_view name) { return name.starts_with(kShellNamePrefix); }

std::expected<PageOperation, std::string> read_page_operation(
    std::string_view name, const JsonObject& arguments,
    std::span<const std::string> openable_addresses) {
  if (name == kOpen) {
    return read_open(arguments, openable_addresses);
  }
  if (name == kSetTheme) {
    return read_set_theme(arguments);
  }
  if (name == kIsFullScreen) {
    return IsFullScreen{};
  }
  if (name == kIsTrayShown) {
    return IsTrayShown{};
  }
  if (name == kStartDragging) {
    return StartDragging{};
  }
  // Names are let through one by one, so a new operation stays refused until it has a branch
  // above, even under the right prefix.
  return std::unexpected(fmt::format("The page may not use {}.", name));
}

}  // namespace corvani::shell
