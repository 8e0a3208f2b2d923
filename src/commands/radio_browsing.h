#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "helix/client/unit_client.h"
#include "helix/radio_entry.h"

// Where radio browsing stands on a B-series unit. The unit keeps the listing being browsed but says
// nothing of the way there, so Corvani keeps the titles of the folders opened, and the listing
// that they belong to. Each step changes the unit's entry under its lock, and makes it when there
// is none.
namespace corvani::commands {

// Back at the top, whose title is "Top".
void radio_nav_top(helix::UnitClient& client, const helix::DeviceAddr& address,
                   std::vector<helix::RadioEntry> listing);

// The entry at `opened` of the listing held was a folder when the unit answered with a listing:
// its name joins the titles and the listing takes the held one's place. Without one nothing
// changes. Gives the listing held afterwards.
std::vector<helix::RadioEntry> radio_nav_open(helix::UnitClient& client,
                                              const helix::DeviceAddr& address,
                                              std::optional<std::vector<helix::RadioEntry>> listing,
                                              std::uint32_t opened);

// One level up; the top's title stays.
void radio_nav_back(helix::UnitClient& client, const helix::DeviceAddr& address,
                    std::vector<helix::RadioEntry> listing);

}  // namespace corvani::commands
