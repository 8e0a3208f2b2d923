/*
 * Builds the playback commands for a B-series unit and sends them. Playing goes through one shared
 * function that takes an id, for library items and disc tracks alike; the other commands are query
 * texts sent with a retry policy. That policy follows from what a repeat would do: a setting or a
 * position can be sent twice without harm, an addition to the queue cannot.
 */
#include "commands/b_playback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "base/try.h"
#include "commands/unit_requests.h"
#include "helix/client/family.h"
#include "helix/client/senders.h"
#include "helix/client/zone_choice.h"
#include "helix/library_item.h"

namespace corvani::commands {
namespace {

using helix::ItemKind;
using helix::RetryPolicy;

constexpr std::uint64_t kFirstCdTrack = 12'000'000;
// "seek&pos=" counts thousandths of the track.
constexpr double kWholeTrack = 1000;

bool can_be_queued(ItemKind kind) {
  return kind == ItemKind::album || kind == ItemKind::track || kind == ItemKind::playlist;
}

}  // namespace

Task<helix::UnitResult<void>> vevidoz_play_item(Unit unit, std::uint64_t id) {
  co_return co_await helix::play_id(unit.client(), unit.address, id);
}

Task<helix::UnitResult<void>> vevidoz_play_cd(Unit unit, std::uint32_t track) {
  // Disc tracks share the id space of library items: track 3 is played as 12000003. The sum is
  // made in 64 bits, so no `track` can make it wrap.
  co_return co_await helix::play_id(unit.client(), unit.address, kFirstCdTrack + track);
}

// Queueing that may have reached the unit is not sent again, or the queue could hold it twice.
Task<helix::UnitResult<void>> vevidoz_queue(Unit unit, std::uint64_t id) {
  if (!can_be_queued(helix::item_kind_of_id(id))) {
    co_return helix::invalid("{} isn't something that can be queued.", id);
  }
  // The zone is looked up at the time of the call, so the item goes to the room chosen then.
  const auto zone = helix::zone_index(unit.client(), unit.address);
  co_return co_await cgi_act(unit, fmt::format("queueID&id={}&sonos={}", id, zone),
                             RetryPolicy::on_no_connection);
}

Task<helix::UnitResult<void>> vevidoz_set_shuffle(Unit unit, bool on) {
  co_return co_await cgi_act(unit, fmt::format("setRandom&random={}", on ? 1 : 0),
                             RetryPolicy::on_no_answer);
}

// The unit moves only what its own speakers play, whatever room the command names.
Task<helix::UnitResult<void>> vevidoz_seek(Unit unit, double fraction) {
  // Comes before the zone check, so that a unit of another family gets the error about its family
  // and not the one about speakers.
  CO_TRY(helix::require_b_series(unit.client(), unit.address));
  if (helix::zone_index(unit.client(), unit.address) != 0) {
    co_return helix::invalid(
        "Corvani can only move through a track on the Vevidoz's own speakers.");
  }
  // The clamp below would let NaN through, and rounding NaN gives no defined number. Infinities
  // are refused as well, not taken for the start or the end.
  if (!std::isfinite(fraction)) {
    co_return helix::invalid("That isn't a point in the track.");
  }
  // 0.2504 becomes 250, and 1.7 is clamped and becomes 1000.
  const auto pos = std::lround(std::clamp(fraction, 0.0, 1.0) * kWholeTrack);
  co_return co_await cgi_act(unit, fmt::format("seek&pos={}", pos), RetryPolicy::on_no_answer);
}

}  // namespace corvani::commands
