/*
 * Turns a failed update command into the sentence that the page shows; only an updater failure
 * carries its detail along.
 */
#include "app/updates/update_error.h"

#include <fmt/format.h>

namespace corvani::app {

std::string text_of(const UpdateError& error) {
  switch (error.kind) {
    case UpdateError::Kind::not_configured:
      return "This build of Corvani does not check for updates.";
    case UpdateError::Kind::nothing_pending:
      return "There is no update waiting to be installed. Check again.";
    case UpdateError::Kind::updater:
      // Leaves for the return below the switch, which needs the detail.
      break;
  }
  return fmt::format("Could not check for updates: {}", error.detail);
}

Json failure_json(const UpdateError& error) { return as_json(text_of(error)); }

}  // namespace corvani::app
