// Reading a B-series unit's library: searching it a page at a time, an artist's albums and an
// album's tracks.
#include <algorithm>
#include <cctype>

#include <boost/json/array.hpp>

#include "sim/routes/b_series.h"

namespace corvani::sim {
namespace {

// Answers a search and two listings by reading state.library, which none of them changes. A search
// lowers the wanted text once, then offers names to a Finder in library order; the Finder counts
// the matches and builds JSON for those on the requested page. The two listings look up one id and
// answer with null and an empty array when nothing has it.
std::string lower(std::string text) {
  // tolower is undefined for most negative values, which a plain char can give for bytes above
  // 127, hence the unsigned parameter.
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Expects text in lower case already, as Finder's constructor makes it; only name is lowered here.
bool holds(const std::string& name, const std::string& text) {
  return lower(name).find(text) != std::string::npos;
}

// Counts the matches and writes those of the page alone, so that paging through a large library
// stays quick.
class Finder {
 public:
  // A missing or negative offset or count becomes 0, and a count of 0 yields the total with no
  // results.
  explicit Finder(const Call& call)
      : text_(lower(call.query.value("string").value_or(""))),
        offset_(static_cast<std::size_t>(std::max(0LL, call.query.number("offset").value_or(0)))),
        count_(static_cast<std::size_t>(std::max(0LL, call.query.number("count").value_or(0)))) {}

  template <class Write>
  void offer(const std::string& name, Write&& write) {
    if (!holds(name, text_)) {
      return;
    }
    // With offset 10 and count 5, matches 10 to 14, counted from 0, are written. The first test
    // keeps the subtraction from wrapping, and subtracting avoids the overflow that offset_ +
    // count_ could have.
    if (total_ >= offset_ && total_ - offset_ < count_) {
      page_.emplace_back(write());
    }
    ++total_;
  }

  Reply reply() {
    // Moves the page out, so this is called once, after the last offer.
    return json_reply(boost::json::object{{"total", total_}, {"results", std::move(page_)}});
  }

 private:
  std::string text_;
  std::size_t offset_;
  std::size_t count_;
  std::size_t total_ = 0;
  boost::json::array page_;
};

// The kind asked for is the one flag set to "Y"; an empty text finds everything of it.
Reply search(State& state, const Call& call) {
  const auto& library = state.library;
  Finder finder(call);
  // The flags are tried in this order, so artists win over albums; with none set to "Y" the total
  // is 0.
  if (call.query.value("artists") == "Y") {
    for (const auto& artist : library.artists) {
      finder.offer(artist.name, [&] { return artist_item(library, artist); });
    }
  } else if (call.query.value("albums") == "Y") {
    for (const auto& album : library.albums) {
      finder.offer(album.title, [&] { return album_item(library, album); });
    }
  } else if (call.query.value("tracks") == "Y") {
    for (const auto& album : library.albums) {
      for (const auto& track : album.tracks) {
        finder.offer(track.title, [&] { return track_item(track); });
      }
    }
  }
  return finder.reply();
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
