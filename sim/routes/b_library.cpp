// Reading a B-series unit's library: searching it a page at a time, an artist's albums and an
// album's tracks.
#include <algorithm>
#include <cctype>

#include <boost/json/array.hpp>

#include "sim/routes/b_series.h"

namespace corvani::sim {
namespace {

std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool holds(const std::string& name, const std::string& text) {
  return lower(name).find(text) != std::string::npos;
}

// The kind asked for is the one flag set to "Y"; an empty text finds everything of it.
Reply search(State& state, const Call& call) {
  const auto text = lower(call.query.value("string").value_or(""));
  const auto& library = state.library;
  boost::json::array found;
  if (call.query.value("artists") == "Y") {
    for (const auto& artist : library.artists) {
      if (holds(artist.name, text)) {
        found.emplace_back(artist_item(library, artist));
      }
    }
  } else if (call.query.value("albums") == "Y") {
    for (const auto& album : library.albums) {
      if (holds(album.title, text)) {
        found.emplace_back(album_item(library, album));
      }
    }
  } else if (call.query.value("tracks") == "Y") {
    for (const auto& album : library.albums) {
      for (const auto& track : album.tracks) {
        if (holds(track.title, text)) {
          found.emplace_back(track_item(track));
        }
      }
    }
  }
  const auto offset =
      static_cast<std::size_t>(std::max(0LL, call.query.number("offset").value_or(0)));
  const auto count =
      static_cast<std::size_t>(std::max(0LL, call.query.number("count").value_or(0)));
  boost::json::array page;
  for (std::size_t place = offset; place < found.size() && place < offset + count; ++place) {
    page.push_back(found[place]);
  }
  return json_reply(boost::json::object{{"total", found.size()}, {"results", std::move(page)}});
}

Reply list_artist(State& state, const Call& call) {
  const auto id = call.query.number("id").value_or(0);
  const auto* artist = state.library.artist(static_cast<std::uint64_t>(id));
  boost::json::array albums;
  for (const auto& album : state.library.albums) {
    if (artist && album.artist_id == artist->id) {
      albums.emplace_back(album_item(state.library, album));
    }
  }
  return json_reply(
      boost::json::object{{"artist", artist ? boost::json::value(artist->name) : nullptr},
                          {"albums", std::move(albums)}});
}

Reply list_album(State& state, const Call& call) {
  const auto id = call.query.number("id").value_or(0);
  const auto* album = state.library.album(static_cast<std::uint64_t>(id));
  boost::json::array tracks;
  if (album) {
    for (const auto& track : album->tracks) {
      tracks.emplace_back(track_item(track));
    }
  }
  return json_reply(
      boost::json::object{{"album", album ? boost::json::value(album->title) : nullptr},
                          {"tracks", std::move(tracks)}});
}

}  // namespace

void add_b_library(Router& router) {
  router.add_command("search", search);
  router.add_command("listartist", list_artist);
  router.add_command("listalbum", list_album);
}

}  // namespace corvani::sim
