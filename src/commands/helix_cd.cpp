/*
 * Lists and plays the tracks of a Helix unit's CD and sets its snippet length. Each command first
 * makes sure that the unit is a Helix, so another unit is refused before any of these requests is
 * sent.
 */
#include "commands/helix_cd.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/try.h"
#include "commands/unit_requests.h"
#include "helix/client/family.h"
#include "helix/reply.h"
#include "helix/track_titles.h"

namespace corvani::commands {
namespace {

using helix::RetryPolicy;

// The only lengths that helix_set_snippet lets through; its error message spells them out too, so
// the two must change together.
constexpr std::array<std::uint32_t, 3> kSnippetSeconds = {2, 4, 8};

}  // namespace

Task<helix::UnitResult<std::vector<std::string>>> helix_tracks(Unit unit) {
  CO_TRY(helix::require_helix(unit.client(), unit.address));
  CO_TRY_ASSIGN(const auto body, co_await unit_get(unit, "getTracks", RetryPolicy::on_no_answer));
  CO_TRY_ASSIGN(const auto reply, helix::reply_json(body));
  // Valid JSON that isn't a list counts as a bad reply, and get_array below relies on this check.
  if (!reply.is_array()) {
    co_return std::unexpected<helix::CommandError>(helix::CommandError::BadReply{});
  }
  co_return helix::read_track_titles(reply.get_array());
}

Task<helix::UnitResult<void>> helix_play_track(Unit unit, std::uint32_t index) {
  CO_TRY(helix::require_helix(unit.client(), unit.address));
  // Playing may have begun although the answer was lost, and a second request would start the
  // track over.
  co_return co_await unit_act(unit, fmt::format("playTrack?track={}", index),
                              RetryPolicy::on_no_connection);
}

Task<helix::UnitResult<void>> helix_set_snippet(Unit unit, std::uint32_t seconds) {
  CO_TRY(helix::require_helix(unit.client(), unit.address));
  if (std::ranges::find(kSnippetSeconds, seconds) == kSnippetSeconds.end()) {
    co_return helix::invalid("Snippet duration must be 2, 4 or 8 seconds, not {}.", seconds);
  }
  // Unlike playing a track, this can be sent again when no answer comes: setting the same length
  // twice ends in the same state.
  co_return co_await unit_act(unit, fmt::format("Event?duration={}", seconds),
                              RetryPolicy::on_no_answer);
}

}  // namespace corvani::commands
