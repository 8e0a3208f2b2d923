#pragma once

#include <optional>
#include <string>

#include "app/updates/feed.h"
#include "base/guarded.h"
#include "base/json.h"

namespace corvani::app {

// The release that the last successful check found, kept for the installation that the user may
// ask for. Every check replaces it; every installation takes it out.
using PendingUpdate = Guarded<std::optional<Release>>;

// What the page is told of a release that it may offer.
struct UpdateOffer {
  std::string version;
  std::optional<std::string> notes;  // Absent when the release says nothing but white space.
  bool operator==(const UpdateOffer&) const = default;
};

Json to_json(const UpdateOffer& offer);

}  // namespace corvani::app
