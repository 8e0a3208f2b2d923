#pragma once

#include <optional>
#include <string>

#include "helix/client/unit_client.h"

namespace corvani::helix {

// The titles of the radio folders opened on the unit, joined by ">", as the status shows where
// browsing stands; none before the radio was browsed.
std::optional<std::string> radio_breadcrumbs(const UnitClient& client, const DeviceAddr& address);

}  // namespace corvani::helix
