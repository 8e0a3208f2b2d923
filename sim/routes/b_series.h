#pragma once

#include <string>

#include "sim/routes/router.h"

namespace corvani::sim {

// The speakers that a B-series request names with "&sonos=": 0 (or none) the unit's own, n the
// n-th room of its list. None for a room that it does not have.
Playback* speakers_of(State& state, const Query& query);

// The unit's own address of an album's picture.
std::string album_art_url(const Call& call, std::uint64_t album_id);

// What a B-series unit answers to a command that only acts.
Reply acted();

}  // namespace corvani::sim
