/*
 * Holds what the B-series handlers share: finding the speakers that a request names, writing
 * library entries as JSON, and replacing what speakers play. A handler first resolves its target
 * with speakers_of, which may give null, and then passes the speakers to play_tracks or
 * play_station. Both of these overwrite the whole playback and carry over only the volume.
 */
#include "sim/routes/b_series.h"

#include <boost/json/object.hpp>

namespace corvani::sim {

Playback* speakers_of(State& state, const Query& query) {
  const auto room = query.number("sonos").value_or(0);
  if (room == 0) {
    return &state.own;
  }
  // Rooms count from 1 here, so a number equal to the size is still valid: with three rooms, 3 is
  // the last one and sits at index 2.
  if (room < 0 || static_cast<std::size_t>(room) > state.zones.size()) {
    return nullptr;
  }
  return &state.zones[static_cast<std::size_t>(room) - 1].playback;
}

std::string album_art_url(const State& state, const Call& call, std::uint64_t album_id) {
  return "http://" + own_address(state, call) + "/" + std::string(call.cgi) +
         "?getAlbumArt&id=" + std::to_string(album_id);
}

Reply acted() { return json_reply(boost::json::object{{"result", "OK"}}); }

boost::json::object album_item(const Library& library, const Album& album) {
  // The artist may not be found, in which case the name is sent as empty text.
  const auto* artist = library.artist(album.artist_id);
  return {{"id", std::to_string(album.id)},
          {"album", album.title},
          {"artist", artist ? artist->name : ""},
          {"length", album.tracks.size()}};
}

boost::json::object track_item(const Track& track) {
  return {
      {"id", track.id}, {"track", track.title}, {"artist", track.artist}, {"album", track.album}};
}

boost::json::object artist_item(const Library& library, const Artist& artist) {
  std::size_t albums = 0;
  // An artist holds no count of its own, so each call walks all the albums.
  for (const auto& album : library.albums) {
    albums += album.artist_id == artist.id ? 1 : 0;
  }
  return {{"id", artist.id}, {"artist", artist.name}, {"length", std::to_string(albums)}};
}

boost::json::object playlist_item(const Playlist& playlist, Family family) {
  boost::json::object item{{"id", playlist.id}, {"name", playlist.name}};
  if (family != Family::b2) {
    item["length"] = std::to_string(playlist.tracks.size());
  }
  return item;
}

void play_tracks(Playback& speakers, std::vector<Track> tracks, std::size_t place, Source source) {
  // The new value is built in full before it is assigned, so the old volume can still be read
  // here. Members are initialised in the order written, which is why the emptiness test must come
  // before the move of the tracks. A station that was playing is dropped, as it is not named.
  speakers = {.source = source,
              .playing = !tracks.empty(),
              .queue = std::move(tracks),
              .place = place,
              .volume = speakers.volume};
}

void play_station(Playback& speakers, const Station& station) {
  speakers = {
      .source = Source::radio, .playing = true, .volume = speakers.volume, .station = station};
}

}  // namespace corvani::sim
