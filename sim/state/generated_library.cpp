/*
 * Invents a music library from a seed and can put one into a unit's state. A single `Dice` goes by
 * reference through every choice, so adding, dropping or moving one draw changes what is made
 * after it for the same seed. Artists, their albums and the albums' tracks come from nested loops
 * that share one count of tracks and stop together when it is reached. `use_library` swaps a
 * library into a unit and then mends the playlists and the queue that were built on the old one.
 */
#include "sim/state/generated_library.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvani::sim {
namespace {

// Track ids start at 2,000,001, so the 999,999th is 2,999,999, the last one below `kArtistIds`.
constexpr std::size_t kMostTracks = 999'999;  // the ids of one range
constexpr unsigned kShortestTrack = 95;       // seconds
// `below(330)` gives 0 to 329, so a track lasts from 95 to 424 seconds.
constexpr unsigned kTrackSpread = 330;        // seconds beyond the shortest
// An album is meant to hold 6 + 0..8 tracks, so 6 to 14, and an artist 1 + 0..4 albums. The fixed
// parts keep both above zero, so each round of the outer loop makes at least one track.
constexpr std::uint64_t kTracksPerAlbum = 6;
constexpr std::uint64_t kTrackCountSpread = 9;
constexpr std::uint64_t kAlbumsPerArtist = 1;
constexpr std::uint64_t kAlbumCountSpread = 5;

constexpr std::array<std::string_view, 24> kGivenNames = {
    "Alder", "Brisa",  "Corin", "Dalla",  "Emrys",  "Fenna", "Garrow", "Hesper",
    "Ilse",  "Joren",  "Kasia", "Lorcan", "Maelle", "Nico",  "Orla",   "Pell",
    "Quill", "Roswyn", "Sable", "Tamsin", "Ulric",  "Vesna", "Wynn",   "Yara"};
constexpr std::array<std::string_view, 20> kFamilyNames = {
    "Ashgrove", "Brack",   "Cardew", "Dunmore", "Elsby",   "Farrant", "Gwillim",
    "Harker",   "Inchley", "Jessop", "Kettle",  "Lowther", "Marrack", "Nance",
    "Orchard",  "Penrose", "Quayle", "Rusk",    "Stell",   "Trevail"};
constexpr std::array<std::string_view, 24> kAdjectives = {
    "Amber", "Borrowed", "Copper",  "Distant", "Empty",     "Folded", "Gentle", "Hollow",
    "Idle",  "Juniper",  "Kindled", "Lantern", "Midnight",  "Narrow", "Open",   "Pale",
    "Quiet", "Rusted",   "Silver",  "Tidal",   "Unwritten", "Velvet", "Winter", "Yellow"};
constexpr std::array<std::string_view, 24> kNouns = {
    "Arches",  "Bells",    "Cliffs", "Doors",   "Embers",  "Fields", "Gardens",  "Harbours",
    "Islands", "Journeys", "Kites",  "Lights",  "Meadows", "Nights", "Orchards", "Pylons",
    "Rivers",  "Sparrows", "Towers", "Valleys", "Windows", "Wires",  "Years",    "Yards"};
constexpr std::array<std::string_view, 6> kBandForms = {
    "The {a} {n}", "{g} {f}", "{g} {f} & the {n}", "{a} {n}", "{g} {f} Trio", "The {f}s"};

// splitmix64: small, and the same on every machine.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // From 0 to `bound` - 1; `bound` must not be zero, since it is the divisor.
  std::uint64_t below(std::uint64_t bound) { return next() % bound; }
  template <std::size_t N>
  std::string_view pick(const std::array<std::string_view, N>& words) {
    return words[below(N)];
  }

 private:
  std::uint64_t state_;
};

// Replaces each {letter} with a word drawn from the list for that letter and copies the rest as it
// stands: "The {a} {n}" can become "The Amber Kites".
std::string fill(std::string_view form, Dice& dice) {
  std::string text;
  for (std::size_t at = 0; at < form.size(); ++at) {
    // The length is tested before the closing brace is read, so a brace near the end of the form
    // is copied as plain text.
    if (form[at] == '{' && at + 2 < form.size() && form[at + 2] == '}') {
      switch (form[at + 1]) {
        case 'a':
          text += dice.pick(kAdjectives);
          break;
        case 'n':
          text += dice.pick(kNouns);
          break;
        case 'g':
          text += dice.pick(kGivenNames);
          break;
        // {f} lands here, and so would a letter without a case of its own.
        default:
          text += dice.pick(kFamilyNames);
          break;
      }
      // Two steps here and one from the loop pass the three characters of the placeholder.
      at += 2;
    } else {
      text += form[at];
    }
  }
  return text;
}

std::string track_title(Dice& dice) {
  switch (dice.below(4)) {
    case 0:
      return std::string(dice.pick(kAdjectives)) + " " + std::string(dice.pick(kNouns));
    case 1:
      return "The " + std::string(dice.pick(kNouns)) + " of " + std::string(dice.pick(kGivenNames));
    case 2:
      return std::string(dice.pick(kGivenNames)) + "'s " + std::string(dice.pick(kNouns));
    default:
      return "Song for " + std::string(dice.pick(kFamilyNames));
  }
}

}  // namespace

Library generated_library(LibrarySize size) {
  Dice dice(size.seed);
  Library library;
  const auto tracks = std::min(size.tracks, kMostTracks);
  std::size_t made = 0;
  while (made < tracks) {
    // The id comes from the count before the artist is added, so the first is 3,000,001. `artist`
    // is a copy of its own and stays valid while the vector grows.
    const Artist artist{.id = kArtistIds + library.artists.size() + 1,
                        .name = fill(dice.pick(kBandForms), dice)};
    library.artists.push_back(artist);
    const auto albums = kAlbumsPerArtist + dice.below(kAlbumCountSpread);
    // Both inner loops also watch `made`, so the last album may be cut short: with 10 tracks
    // wanted and a first album of 8, the second gets 2. No album or artist is left empty.
    for (std::uint64_t a = 0; a < albums && made < tracks; ++a) {
      Album album{
          .id = kAlbumIds + library.albums.size() + 1,
          .title = std::string(dice.pick(kAdjectives)) + " " + std::string(dice.pick(kNouns)),
          .artist_id = artist.id};
      const auto count = kTracksPerAlbum + dice.below(kTrackCountSpread);
      for (std::uint64_t t = 0; t < count && made < tracks; ++t) {
        album.tracks.push_back(
            {.id = kTrackIds + ++made,
             .title = track_title(dice),
             .artist = artist.name,
             .album = album.title,
             .album_id = album.id,
             .seconds = kShortestTrack + static_cast<unsigned>(dice.below(kTrackSpread))});
      }
      library.albums.push_back(std::move(album));
    }
  }
  return library;
}

void use_library(State& state, Library library) {
  // Taken out first, because the next assignment replaces the whole library; playlists that came
  // with the new one are dropped.
  auto playlists = std::move(state.library.playlists);
  state.library = std::move(library);
  for (auto& playlist : playlists) {
    // A track counts as still there when its id is found in the new library, whatever its title. A
    // playlist that loses all its tracks stays, empty.
    std::erase_if(playlist.tracks, [&](std::uint64_t id) { return !state.library.track(id); });
  }
  state.library.playlists = std::move(playlists);
  // The queue holds copies of tracks, so it would go on playing the old library. `place` and
  // `position` belong to that queue and start again with the new one.
  if (state.own.source == Source::library) {
    state.own.queue =
        state.library.albums.empty() ? std::vector<Track>() : state.library.albums.front().tracks;
    state.own.place = 0;
    state.own.position = 0;
  }
}

}  // namespace corvani::sim
