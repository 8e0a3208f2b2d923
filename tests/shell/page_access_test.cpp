/*
 * Checks how a request from the page, a name with JSON arguments, becomes a typed PageOperation or
 * a refusal with its exact message. Calls go through read_page_operation with the same list of
 * addresses that may be opened. Nothing is carried out here: the tests compare the operation that
 * was read, not its effect.
 */
#include "shell/page_access.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace corvani::shell {
namespace {

const std::vector<std::string> kOpenable{"https://a.example/privacy", "https://b.example"};

// The text must hold a JSON object, as the result is used without a check.
JsonObject arguments(std::string_view text) { return parse_json(text).value().as_object(); }

TEST(PageAccess, OpensOnlyTheListedAddressesExactly) {
  EXPECT_EQ(
      read_page_operation("shell:open", arguments(R"({"address":"https://b.example"})"), kOpenable),
      PageOperation(OpenAddress{"https://b.example"}));
  // Addresses are compared as plain text. A slash at the end, a query, a capital in the host or an
  // encoded letter makes another address, even where a browser would see the same one.
  for (const auto* address :
       {"https://b.example/", "https://a.example/privacy?x", "https://A.example/privacy",
        "https://a.example/%70rivacy", "file:///etc/passwd", ""}) {
    const auto refused =
        read_page_operation("shell:open", JsonObject{{"address", address}}, kOpenable);
    EXPECT_EQ(refused, std::unexpected(fmt::format("Corvani does not open {}.", address)));
  }
  // A value of the wrong type gets a message of its own, which names the argument and the command.
  EXPECT_EQ(read_page_operation("shell:open", arguments(R"({"address":1})"), kOpenable),
            std::unexpected(
                std::string("invalid args `address` for command `shell:open`: expected a text")));
}

TEST(PageAccess, ReadsTheThemeAndNothingElseOfTheWindow) {
  // Null and a missing theme both mean the system's theme. Any other text than the exact names is
  // an error, as "Dark" below shows, and does not fall back to it.
  for (const auto& [text, theme] : std::vector<std::pair<std::string, Theme>>{
           {R"({"theme":"light"})", Theme::light},
           {R"({"theme":"dark"})", Theme::dark},
           {R"({"theme":null})", Theme::system},
           {R"({})", Theme::system},
       }) {
    EXPECT_EQ(read_page_operation("shell:set_theme", arguments(text), kOpenable),
              PageOperation(SetTheme{theme}))
        << text;
  }
  EXPECT_FALSE(read_page_operation("shell:set_theme", arguments(R"({"theme":"Dark"})"), kOpenable));
  EXPECT_EQ(read_page_operation("shell:is_full_screen", {}, kOpenable),
            PageOperation(IsFullScreen{}));
  EXPECT_EQ(read_page_operation("shell:is_tray_shown", {}, kOpenable),
            PageOperation(IsTrayShown{}));
  EXPECT_EQ(read_page_operation("shell:start_dragging", {}, kOpenable),
            PageOperation(StartDragging{}));
}

TEST(PageAccess, RefusesTheShellsOtherOperations) {
  // Names must match whole: the bare prefix and "shell:open" with a blank behind it are refused
  // like operations that the page may not use.
  for (const auto* name : {"shell:notify", "shell:pick_folder", "shell:set_size", "shell:exit",
                           "shell:", "shell:open "}) {
    EXPECT_EQ(read_page_operation(name, {}, kOpenable),
              std::unexpected(fmt::format("The page may not use {}.", name)));
  }
  EXPECT_TRUE(is_shell_name("shell:open"));
  EXPECT_FALSE(is_shell_name("helix_snapshot"));
  EXPECT_FALSE(is_shell_name("Shell:open"));
}

}  // namespace
}  // namespace corvani::shell
