#pragma once

#include <functional>
#include <optional>

#include "app/folders.h"
#include "base/files.h"

namespace corvani::app {

// What the update commands need of the running application. Start-up makes one and keeps it.
struct UpdateHost {
  std::function<FileResult<Path>()> data_folder = app::data_folder;

  // Ends the program and starts it again, once an installer has been started.
  std::function<void()> restart;

  // The authorities that the feed's server is checked against, in place of the system's store.
  std::optional<Path> certificate_authorities;
};

}  // namespace corvani::app
