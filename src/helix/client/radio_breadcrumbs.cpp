/*
 * Joins the recorded folder titles while the map's lock is held, so the list can't change midway:
 * "Top" and "Jazz" give "Top>Jazz".
 */
#include "helix/client/radio_breadcrumbs.h"

#include <fmt/ranges.h>

namespace corvani::helix {

std::optional<std::string> radio_breadcrumbs(const UnitClient& client, const DeviceAddr& address) {
  return client.radio.inspect(address, [](const RadioBrowseState* state) {
    return state && !state->breadcrumbs.empty()
               ? std::optional(fmt::format("{}", fmt::join(state->breadcrumbs, ">")))
               : std::nullopt;
  });
}

}  // namespace corvani::helix
