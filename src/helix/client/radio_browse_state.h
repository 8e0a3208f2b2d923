#pragma once

#include <string>
#include <vector>

#include "helix/radio_entry.h"

namespace corvani::helix {

// Where radio browsing stands on a B-series unit. The unit answers only with the listing it moved
// to, so Corvani keeps the way there itself.
struct RadioBrowseState {
  // The titles of the folders opened from the top, the first being "Top" once the top was asked
  // for.
  std::vector<std::string> breadcrumbs;
  // What the unit answered last: the top, a step back, or a folder opened.
  std::vector<RadioEntry> listing;

  bool operator==(const RadioBrowseState&) const = default;
};

}  // namespace corvani::helix
