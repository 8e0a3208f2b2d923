#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvani::sim {

// Ids of a B-series library fall in ranges by kind; a Helix unit uses them only inside the
// simulator. Texts are stored as the unit writes them, HTML entities and all.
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
  bool operator==(const Track&) const = default;
};

struct Album {
  std::uint64_t id = 0;
  std::string title;
  std::uint64_t artist_id = 0;
  std::vector<Track> tracks;
  bool operator==(const Album&) const = default;
};

struct Artist {
  std::uint64_t id = 0;
  std::string name;
  bool operator==(const Artist&) const = default;
};

struct Library {
  std::vector<Artist> artists;
  std::vector<Album> albums;
  bool operator==(const Library&) const = default;

  const Album* album(std::uint64_t id) const;
  const Artist* artist(std::uint64_t id) const;
  const Track* track(std::uint64_t id) const;
};

}  // namespace corvani::sim
