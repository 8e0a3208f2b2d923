#include "app/lib.h"

#include <cstdio>
#include <string_view>

#include <fmt/format.h>

#include "app/folders.h"
#include "app/screen_fit.h"
#include "base/files.h"
#include "base/log.h"
#include "base/settings.h"
#include "shell/embedded_files.h"
#include "shell/security_policy.h"
#include "shell/shell.h"

namespace corvani::app {
namespace {

constexpr std::string_view kProductName = "Corvani";

constexpr shell::Size kInnerSize{980, 740};
constexpr shell::Size kMinimumInnerSize{380, 560};

std::optional<Path> log_file() {
  const auto folder = log_folder();
  return folder ? std::optional(*folder / fmt::format("{}.log", kProductName)) : std::nullopt;
}

// The addresses that the page may open in the system's browser.
std::vector<std::string> page_links() {
  const Settings& values = settings();
  std::vector<std::string> links;
  for (const std::string_view link :
       {values.link_credit, values.link_vevidoz, values.link_privacy, values.link_download,
        values.link_terms, values.link_support, values.link_reddit, values.link_discord,
        values.link_figtree_licence, values.link_geist_mono_licence}) {
    links.emplace_back(link);
  }
  return links;
}

shell::Configuration fixed_configuration() {
  const auto configuration = configuration_folder();
  const auto web = web_folder();
  return {
      .product_name = std::string(kProductName),
      .window = {.title = std::string(kProductName),
                 .page = "index.html",
                 .inner_size = kInnerSize,
                 .minimum_inner_size = kMinimumInnerSize},
      .files = shell::embedded_page(),
      .security_policy = std::string(shell::page_security_policy()),
      .allowed_addresses = page_links(),
      .window_state_file =
          configuration ? std::optional(*configuration / ".window-state.json") : std::nullopt,
      .web_storage_folder = web ? std::optional(*web) : std::nullopt,
  };
}

void show_main_window(shell::Shell& shell) {
  shell::Window& window = shell.window();
  window.show();
  window.unminimise();
  window.focus();
}

const shell::Menu& tray_menu() {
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

void setup_app(shell::Shell& shell) {
  fit_to_screen(shell.window());
  shell.add_menu_handler([&shell](std::string_view id) {
    if (id == "show") {
      show_main_window(shell);
    } else if (id == "quit") {
      shell.exit(0);
    }
  });
  if (const auto tray = shell.create_tray(std::string(kProductName), tray_menu()); !tray) {
    std::fprintf(stderr, "Failed to setup app: %s\n", tray.error().c_str());
    shell.exit(kStartFailed);
  }
}

}  // namespace

int run_app(shell::Backend& backend) {
  if (const auto folder = configuration_folder();
      folder && !backend.claim_single_instance(*folder)) {
    return 0;
  }
  start_logging(log_file());

  shell::Shell* running = nullptr;
  shell::Hooks hooks{
      .setup =
          [&running](shell::Shell& shell) {
            running = &shell;
            setup_app(shell);
          },
      .on_window_event =
          [&running](const shell::WindowEvent& event) {
            if (std::holds_alternative<shell::CloseRequested>(event)) {
              running->exit(0);
            }
          },
      // No command of the application is known yet.
      .on_call = [](const shell::Call&) { return false; },
      .on_second_instance = [&running] { show_main_window(*running); },
  };
  const auto code = backend.run(fixed_configuration(), std::move(hooks));
  if (!code) {
    std::fprintf(stderr, "error while building Corvani: %s\n", code.error().c_str());
    return kStartFailed;
  }
  return *code;
}

}  // namespace corvani::app
