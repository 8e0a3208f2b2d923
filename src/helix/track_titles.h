#pragma once

#include <string>
#include <vector>

#include "base/json.h"

namespace corvani::helix {

// The titles of a Helix unit's CD, one for every element: its name, or "Track n" counting from 1.
std::vector<std::string> read_track_titles(const JsonArray& elements);

}  // namespace corvani::helix
