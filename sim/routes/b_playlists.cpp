// A B-series unit's playlists. "listplaylist" and "deleteID" name a playlist by its library id,
// "addIdToPlaylist" and "deletePlaylistIndex" by its number, the id less 4,000,000.
#include <algorithm>

#include <boost/json/array.hpp>

#include "sim/routes/b_series.h"

namespace corvani::sim {
namespace {

// Lists, creates and edits the playlists in state.library, which hold track ids rather than
// tracks. Commands that use a playlist number go through this lookup, which adds kPlaylistIds, so
// number 3 is id kPlaylistIds + 3; a missing or negative number gives null, like an unknown one.
// The edits work through the returned pointer and so change the library itself. Their checks come
// first, so a refused command leaves the playlists as they were.
Playlist* numbered(State& state, const Call& call) {
  const auto number = call.query.number("playlist");
  return number && *number >= 0
             ? state.library.playlist(kPlaylistIds + static_cast<std::uint64_t>(*number))
             : nullptr;
}

Reply list_playlists(State& state, const Call&) {
  boost::json::array lists;
  for (const auto& playlist : state.library.playlists) {
    lists.emplace_back(playlist_item(playlist, state.family));
  }
  return json_reply(lists);
}

Reply list_playlist(State& state, const Call& call) {
  const auto id = call.query.number("id").value_or(0);
  const auto* playlist = state.library.playlist(static_cast<std::uint64_t>(id));
  if (!playlist) {
    return not_found();
  }
  boost::json::array tracks;
  for (const auto track_id : playlist->tracks) {
    // An id that the library does not find is left out instead of failing the whole list.
    if (const auto* track = state.library.track(track_id)) {
      tracks.emplace_back(track_item(*track));
    }
  }
  return json_reply(boost::json::object{{"name", playlist->name}, {"tracks", std::move(tracks)}});
}

Reply new_playlist(State& state, const Call& call) {
  const auto name = call.query.value("name");
  if (!name || name->empty()) {
    return not_found();
  }
  // The new id is one above the highest in use, not based on the count, so a gap left by a
  // deletion causes no clash: with kPlaylistIds + 1 and + 3 present, the new one is + 4.
  std::uint64_t id = kPlaylistIds;
  for (const auto& playlist : state.library.playlists) {
    id = std::max(id, playlist.id);
  }
  state.library.playlists.push_back({.id = id + 1, .name = *name});
  return acted();
}

// An album goes in as its tracks.
Reply add_to_playlist(State& state, const Call& call) {
  auto* playlist = numbered(state, call);
  const auto id = call.query.number("id").value_or(0);
  const auto tracks = state.library.tracks_of(static_cast<std::uint64_t>(id));
  if (!playlist || tracks.empty()) {
    return not_found();
  }
  // Out-of-range places are pulled in rather than refused: in a list of 3, index 9 appends, and -1
  // or no index puts the tracks first.
  const auto index = std::clamp<long long>(call.query.number("index").value_or(0), 0,
                                           static_cast<long long>(playlist->tracks.size()));
  std::vector<std::uint64_t> ids;
  ids.reserve(tracks.size());
  for (const auto& track : tracks) {
    ids.push_back(track.id);
  }
  playlist->tracks.insert(playlist->tracks.begin() + index, ids.begin(), ids.end());
  return acted();
}

Reply remove_from_playlist(State& state, const Call& call) {
  auto* playlist = numbered(state, call);
  const auto index = call.query.number("index");
  // Unlike when adding, an index equal to the size is refused, since erasing at end() is
  // undefined.
  if (!playlist || !index || *index < 0 ||
      static_cast<std::size_t>(*index) >= playlist->tracks.size()) {
    return not_found();
  }
  playlist->tracks.erase(playlist->tracks.begin() + *index);
  return acted();
}

}  // namespace

void add_b_playlists(Router& router) {
  router.add_command("listplaylists", list_playlists);
  router.add_command("listplaylist", list_playlist);
  router.add_command("newPlaylist", new_playlist);
  router.add_command("addIdToPlaylist", add_to_playlist);
  router.add_command("deletePlaylistIndex", remove_from_playlist);
}

}  // namespace corvani::sim
