// Changing a B-series unit's library, and the covers of its albums.
#include <algorithm>

#include "sim/routes/b_series.h"
#include "sim/routes/pictures.h"

namespace corvani::sim {
namespace {

std::uint64_t id_of(const Call& call) {
  return static_cast<std::uint64_t>(std::max(0LL, call.query.number("id").value_or(0)));
}

Reply rename(State& state, const Call& call) {
  const auto name = call.query.value("name");
  const auto id = id_of(call);
  auto& library = state.library;
  if (!name || name->empty()) {
    return not_found();
  }
  if (auto* album = library.album(id)) {
    album->title = *name;
    std::ranges::for_each(album->tracks, [&](Track& track) { track.album = *name; });
  } else if (auto* track = library.track(id)) {
    track->title = *name;
  } else if (auto* artist = library.artist(id)) {
    artist->name = *name;
    for (auto& each : library.albums) {
      if (each.artist_id == id) {
        std::ranges::for_each(each.tracks, [&](Track& track) { track.artist = *name; });
      }
    }
  } else if (auto* playlist = library.playlist(id)) {
    playlist->name = *name;
  } else {
    return not_found();
  }
  return acted();
}

// The album is filed under the artist of that name, who is added when new.
Reply move(State& state, const Call& call) {
  const auto name = call.query.value("name");
  auto* album = state.library.album(id_of(call));
  if (!name || name->empty() || !album) {
    return not_found();
  }
  const auto album_id = album->id;
  const auto artist = state.library.artist_named(*name);
  album = state.library.album(album_id);
  album->artist_id = artist;
  std::ranges::for_each(album->tracks, [&](Track& track) { track.artist = *name; });
  state.library.drop_unused_artists();
  return acted();
}

Reply remove(State& state, const Call& call) {
  return state.library.erase(id_of(call)) ? acted() : not_found();
}

// An album without a cover of its own answers nothing at all.
Reply album_art(State& state, const Call& call) {
  const auto* album = state.library.album(id_of(call));
  if (!album) {
    return bytes_reply("image/png", "");
  }
  return bytes_reply("image/png", picture_png(album->title + album->art_url));
}

// The unit would fetch the picture itself; here it only remembers where from.
Reply art_from_url(State& state, const Call& call) {
  auto* album = state.library.album(id_of(call));
  const auto url = call.query.value("url");
  if (!album || !url) {
    return not_found();
  }
  album->art_url = *url;
  return acted();
}

}  // namespace

void add_b_editing(Router& router) {
  router.add_command("renameID", rename);
  router.add_command("moveID", move);
  router.add_command("deleteID", remove);
  router.add_command("getAlbumArt", album_art);
  router.add_command("getArtFromURL", art_from_url);
}

}  // namespace corvani::sim
