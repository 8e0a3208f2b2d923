#include "app/lib.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "app/app_commands.h"
#include "app/app_context.h"
#include "app/folders.h"
#include "app/media_keys.h"
#include "app/product.h"
#include "app/setup.h"
#include "app/tray.h"
#include "app/window_events.h"
#include "base/async/runtime.h"
#include "base/log.h"
#include "base/settings.h"
#include "commands/dispatcher.h"
#include "commands/shared_state.h"
#include "shell/embedded_files.h"
#include "shell/security_policy.h"

namespace corvani::app {
namespace {

constexpr shell::Size kInnerSize{980, 740};
constexpr shell::Size kMinimumInnerSize{380, 560};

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

}  // namespace

int run_app(shell::Backend& backend) {
  if (const auto folder = configuration_folder();
      folder && !backend.claim_single_instance(*folder)) {
    return 0;
  }
  const auto log = log_file();
  start_logging(log ? std::optional(*log) : std::nullopt);

  Runtime runtime;
  const auto state = std::make_shared<commands::SharedState>();
  // Set once the window exists; no hook but `setup` is called before that.
  std::optional<AppContext> app;

  // No key is claimed, and the desktop's media controls are not joined, until the page asks for
  // the keys, which it does once the window exists.
  const auto on_request = [&runtime, &shared = *state, &app](os::MediaRequest request) {
    if (request == os::MediaRequest::raise) {
      app->shell.post([&shell = app->shell] { show_main_window(shell); });
    } else {
      on_media_request(runtime, shared, request);
    }
  };
  const auto media_keys =
      std::make_shared<MediaKeys>(os::make_hotkeys([&runtime, &shared = *state](os::MediaKey key) {
                                    on_media_shortcut(runtime, shared, key);
                                  }),
                                  os::make_media_controls(kProductName, on_request));
  state->put(media_keys);
  shell::Hooks hooks{
      .setup =
          [&](shell::Shell& shell) {
            app.emplace(AppContext{.shell = shell, .runtime = runtime, .state = *state});
            if (const auto set_up = setup_app(*app); !set_up) {
              std::fprintf(stderr, "Failed to setup app: %s\n", set_up.error().c_str());
              shell.exit(kStartFailed);
            }
          },
      .on_window_event = [&app](const shell::WindowEvent& event) { on_window_event(*app, event); },
      .on_call =
          [&runtime, state](shell::Call call) {
            return commands::dispatch_invoke(command_table(), {&runtime, state}, std::move(call));
          },
      .on_second_instance = [&app] { on_second_instance(app->shell); },
  };
  const auto code = backend.run(fixed_configuration(), std::move(hooks));

  // Nothing may be left running that uses what goes with this function: first the keys' and the
  // media controls' listeners, then every task, a search or a download among them.
  media_keys->stop();
  runtime.shutdown();
  if (!code) {
    std::fprintf(stderr, "error while building Corvani: %s\n", code.error().c_str());
    return kStartFailed;
  }
  return *code;
}

}  // namespace corvani::app
