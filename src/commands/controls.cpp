/*
 * Sends key presses, volume and zone choices to a unit of either family. For volume and zone,
 * whether unit_cgi gives an endpoint decides the path: with one, the room chosen earlier is kept
 * on this side and its index goes into each volume request; without one, the unit is sent the zone
 * by name.
 */
#include "commands/controls.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.h"
#include "base/try.h"
#include "commands/unit_requests.h"
#include "helix/client/family.h"
#include "helix/client/probe.h"
#include "helix/client/senders.h"
#include "helix/client/zone_choice.h"
#include "helix/query_text.h"
#include "helix/zones.h"

namespace corvani::commands {
namespace {

using helix::RetryPolicy;

constexpr unsigned kLoudest = 100;
// A Helix unit is never set below 1.
constexpr unsigned kQuietestOnHelix = 1;

}  // namespace

Task<helix::UnitResult<void>> helix_press(Unit unit, helix::KeyPress key) {
  co_return co_await helix::press_unit_key(unit.client(), unit.address, key);
}

Task<helix::UnitResult<void>> helix_set_volume(Unit unit, std::uint8_t volume) {
  // Capped before the families part, so 180 becomes 100 for both.
  const unsigned level = std::min<unsigned>(volume, kLoudest);
  if (const auto endpoint = helix::unit_cgi(unit.client(), unit.address)) {
    const auto zone = helix::zone_index(unit.client(), unit.address);
    co_return co_await unit_act(
        unit, helix::unit_url(*endpoint, fmt::format("vol{}&sonos={}", level, zone)),
        RetryPolicy::on_no_answer);
  }
  // A level of 0 goes out as 1 here, while the branch above sends 0 as it is.
  co_return co_await unit_act(unit,
                              fmt::format("setVolume?volume={}", std::max(level, kQuietestOnHelix)),
                              RetryPolicy::on_no_answer);
}

Task<helix::UnitResult<void>> helix_pick_zone(Unit unit, std::string zone) {
  if (helix::unit_cgi(unit.client(), unit.address)) {
    // The unit is not told: Corvani names the room in every request that follows.
    CO_TRY_ASSIGN(const auto status, co_await helix::fetch_status(unit.client(), unit.address));
    // The name is matched against zones parsed from a status fetched just now, and a failure of
    // either step ends the command.
    CO_TRY(
        helix::pick_zone_index(unit.client(), unit.address, helix::parse_zones(status.raw), zone));
    co_return helix::UnitResult<void>();
  }
  if (trim(zone).empty()) {
    co_return helix::invalid("Choose a zone.");
  }
  // Encoded because the name goes into a query, where a space or an ampersand would otherwise
  // break it up.
  co_return co_await unit_act(unit, "pickZone?zone=" + helix::percent_encode(zone),
                              RetryPolicy::on_no_answer);
}

}  // namespace corvani::commands
