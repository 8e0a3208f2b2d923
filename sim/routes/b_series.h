#pragma once

#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "sim/routes/router.h"

namespace corvani::sim {

// The speakers that a B-series request names with "&sonos=": 0 (or none) the unit's own, n the
// n-th room of its list. None for a room that it does not have.
Playback* speakers_of(State& state, const Query& query);

// The unit's own address of an album's picture.
std::string album_art_url(const State& state, const Call& call, std::uint64_t album_id);

// What a B-series unit answers to a command that only acts.
Reply acted();

// Library entries as the unit lists them. Ids come as numbers or as text, and "length" counts what
// an entry holds.
boost::json::object album_item(const Library& library, const Album& album);
boost::json::object track_item(const Track& track);
boost::json::object artist_item(const Library& library, const Artist& artist);
// A B2 does not say how many entries a playlist holds.
boost::json::object playlist_item(const Playlist& playlist, Family family);

// Sets what the speakers play, from the start of `place`.
void play_tracks(Playback& speakers, std::vector<Track> tracks, std::size_t place, Source source);
void play_station(Playback& speakers, const Station& station);

}  // namespace corvani::sim
