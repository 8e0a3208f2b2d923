#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvani::sim {

// Ids of a B-series library fall in ranges by kind; a Helix unit uses them only inside the
// simulator. Texts are plain; the replies that carry entities add them (routes/html_text.h).
inline constexpr std::uint64_t kAlbumIds = 1'000'000;
inline constexpr std::uint64_t kTrackIds = 2'000'000;
inline constexpr std::uint64_t kArtistIds = 3'000'000;
inline constexpr std::uint64_t kPlaylistIds = 4'000'000;
inline constexpr std::uint64_t kPresetIds = 6'000'000;
inline constexpr std::uint64_t kCdTrackIds = 12'000'000;

struct Track {
  std::uint64_t id = 0;
  std::string title;
  std::string artist;
  std::string album;
  std::uint64_t album_id = 0;  // 0 for a track of no library album (a disc, a card)
  unsigned seconds = 0;
  std::string path;  // where a track played from a card lies on it
  bool operator==(const Track&) const = default;
};

struct Album {
  std::uint64_t id = 0;
  std::string title;
  std::uint64_t artist_id = 0;
  std::vector<Track> tracks;
  std::string art_url;  // where its cover was fetched from, when it was given one
  bool operator==(const Album&) const = default;
};

struct Artist {
  std::uint64_t id = 0;
  std::string name;
  bool operator==(const Artist&) const = default;
};

struct Playlist {
  std::uint64_t id = 0;
  std::string name;
  std::vector<std::uint64_t> tracks;  // track ids, a track may stand more than once
  bool operator==(const Playlist&) const = default;
};

struct Library {
  std::vector<Artist> artists;
  std::vector<Album> albums;
  std::vector<Playlist> playlists;
  bool operator==(const Library&) const = default;

  const Album* album(std::uint64_t id) const;
  Album* album(std::uint64_t id);
  const Artist* artist(std::uint64_t id) const;
  Artist* artist(std::uint64_t id);
  const Track* track(std::uint64_t id) const;
  Track* track(std::uint64_t id);
  Playlist* playlist(std::uint64_t id);
  // The tracks that an id stands for: an album's, an artist's, a playlist's or the track itself.
  std::vector<Track> tracks_of(std::uint64_t id) const;

  // The artist of that name, added when there is none.
  std::uint64_t artist_named(const std::string& name);
  // Takes the track, the album or the playlist away, and a track out of every playlist. An album
  // left without tracks goes too, and an artist left without albums. False when there was none.
  bool erase(std::uint64_t id);
  // Artists that no album names any more leave the library.
  void drop_unused_artists();
  // Adds an album with its tracks, numbered after those there are.
  std::uint64_t add_album(const std::string& artist, const std::string& title,
                          const std::vector<std::pair<std::string, unsigned>>& tracks);
};

}  // namespace corvani::sim
