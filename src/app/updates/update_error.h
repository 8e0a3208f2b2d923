#pragma once

#include <string>

#include "base/json.h"

namespace corvani::app {

// Why an update command failed. The page shows its text as it stands.
struct UpdateError {
  enum class Kind { not_configured, nothing_pending, updater };

  Kind kind = Kind::updater;
  std::string detail;  // What went wrong in the updater itself.

  bool operator==(const UpdateError&) const = default;
};

std::string text_of(const UpdateError& error);

// The page is given the text alone, not an object.
Json failure_json(const UpdateError& error);

}  // namespace corvani::app
