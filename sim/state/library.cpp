/*
 * Finds, gathers and edits the contents of a library held in plain vectors, searching them from
 * the front by id. Tracks live inside their albums, while albums name their artist and playlists
 * name their tracks by id alone. Removing something therefore has to clear those references too,
 * in an order where each step relies on the one before. Additions take the id after the highest
 * one in use.
 */
#include "sim/state/library.h"

#include <algorithm>
#include <iterator>

namespace corvani::sim {
namespace {

// Serves the const and the plain lookups alike, since `items` takes on the constness of the
// vector. The pointer leads into that vector, so adding or erasing items can leave it dangling;
// null means no such id.
template <class Item>
auto* find_id(auto& items, std::uint64_t id) {
  const auto found = std::ranges::find(items, id, &Item::id);
  return found == items.end() ? nullptr : &*found;
}

}  // namespace

const Album* Library::album(std::uint64_t id) const { return find_id<Album>(albums, id); }
Album* Library::album(std::uint64_t id) { return find_id<Album>(albums, id); }
const Artist* Library::artist(std::uint64_t id) const { return find_id<Artist>(artists, id); }
Artist* Library::artist(std::uint64_t id) { return find_id<Artist>(artists, id); }
Playlist* Library::playlist(std::uint64_t id) { return find_id<Playlist>(playlists, id); }

const Track* Library::track(std::uint64_t id) const {
  // Casting const away is sound here because the other overload only reads.
  return const_cast<Library*>(this)->track(id);
}

Track* Library::track(std::uint64_t id) {
  for (auto& album : albums) {
    if (auto* found = find_id<Track>(album.tracks, id)) {
      return found;
    }
  }
  return nullptr;
}

// Tries the id as an album, a track, an artist and then a playlist; the ranges of ids keep these
// apart. The result holds copies, and is empty for an unknown id.
std::vector<Track> Library::tracks_of(std::uint64_t id) const {
  std::vector<Track> tracks;
  if (const auto* found = album(id)) {
    tracks = found->tracks;
  } else if (const auto* found_track = track(id)) {
    tracks.push_back(*found_track);
  } else if (artist(id)) {
    for (const auto& each : albums) {
      if (each.artist_id == id) {
        tracks.insert(tracks.end(), each.tracks.begin(), each.tracks.end());
      }
    }
  } else if (const auto found_list = std::ranges::find(playlists, id, &Playlist::id);
             found_list != playlists.end()) {
    // Follows the playlist's order and repeats a track listed twice; an id without a track is
    // passed over.
    for (const auto track_id : found_list->tracks) {
      if (const auto* each = track(track_id)) {
        tracks.push_back(*each);
      }
    }
  }
  return tracks;
}

bool Library::erase(std::uint64_t id) {
  // The ids of the tracks that go, noted before the albums are changed, because the playlists are
  // cleared by them at the end.
  std::vector<std::uint64_t> gone;
  if (const auto* found = album(id)) {
    std::ranges::transform(found->tracks, std::back_inserter(gone), &Track::id);
  } else if (track(id)) {
    gone.push_back(id);
  } else {
    return std::erase_if(playlists, [&](const Playlist& playlist) { return playlist.id == id; }) >
           0;
  }
  // The id is an album's or a track's, so just one of the next two removals finds something.
  std::erase_if(albums, [&](const Album& each) { return each.id == id; });
  for (auto& each : albums) {
    std::erase_if(each.tracks, [&](const Track& track) { return track.id == id; });
  }
  // Must come before the artists are looked at: an emptied album would still keep its artist in
  // the library.
  std::erase_if(albums, [](const Album& each) { return each.tracks.empty(); });
  drop_unused_artists();
  for (auto& playlist : playlists) {
    std::erase_if(playlist.tracks, [&](std::uint64_t track) {
      return std::ranges::find(gone, track) != gone.end();
    });
  }
  return true;
}

void Library::drop_unused_artists() {
  std::erase_if(artists, [&](const Artist& artist) {
    return std::ranges::none_of(albums,
                                [&](const Album& each) { return each.artist_id == artist.id; });
  });
}

std::uint64_t Library::artist_named(const std::string& name) {
  const auto found = std::ranges::find(artists, name, &Artist::name);
  if (found != artists.end()) {
    return found->id;
  }
  // Goes by the highest id and not by the count, as removals leave gaps: with 3,000,001 and
  // 3,000,003 present the next is 3,000,004. An empty list gives 3,000,001.
  std::uint64_t id = kArtistIds;
  for (const auto& each : artists) {
    id = std::max(id, each.id);
  }
  artists.push_back({.id = id + 1, .name = name});
  return id + 1;
}

std::uint64_t Library::add_album(const std::string& artist, const std::string& title,
                                 const std::vector<std::pair<std::string, unsigned>>& tracks) {
  std::uint64_t album_id = kAlbumIds;
  std::uint64_t track_id = kTrackIds;
  for (const auto& each : albums) {
    album_id = std::max(album_id, each.id);
    for (const auto& track : each.tracks) {
      track_id = std::max(track_id, track.id);
    }
  }
  // May add the artist as well; the name has to match exactly, letter case included, for an
  // existing one to be used.
  Album album{.id = album_id + 1, .title = title, .artist_id = artist_named(artist)};
  for (const auto& [name, seconds] : tracks) {
    album.tracks.push_back({.id = ++track_id,
                            .title = name,
                            .artist = artist,
                            .album = title,
                            .album_id = album.id,
                            .seconds = seconds});
  }
  albums.push_back(std::move(album));
  // `album` has been moved from by now, so the id is worked out again from the number it came
  // from.
  return album_id + 1;
}

}  // namespace corvani::sim
