#pragma once

#include <expected>
#include <optional>
#include <string>

#include "app/app_context.h"
#include "helix/address.h"

namespace corvani::app {

// Once the window exists, on the main thread: fits the window to the screen, puts up the tray,
// makes every object that the commands and handlers share and starts the session's task. A step
// that fails gives its error's text, and the steps after it do not run.
std::expected<void, std::string> setup_app(const AppContext& app);

// The unit named by HELIX_ADDRESS, to be tried first; none when it is unset or names none.
std::optional<helix::DeviceAddr> helix_address_from_environment();

}  // namespace corvani::app
