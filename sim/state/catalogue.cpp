// The invented music and names of a fresh unit. Some texts carry HTML entities, as the units write
// them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/state/state.h"

namespace corvani::sim {
namespace {

struct AlbumPlan {
  std::string artist;
  std::string title;
  std::vector<std::pair<std::string, unsigned>> tracks;  // title, seconds
};

const std::vector<AlbumPlan>& album_plans() {
  static const std::vector<AlbumPlan> plans = {
      {"Halden Marsh",
       "Salt Roads",
       {{"Low Tide at Kell", 241}, {"Ropewalk", 198}, {"The Lantern Keeper", 305}}},
      {"Mira Olsk &amp; the Tovelings",
       "Paper Harbour",
       {{"Folded Boats", 187},
        {"Gulls &amp; Greys", 224},
        {"Harbour Lights", 263},
        {"Stillwater", 290}}},
      {"The Quiet Orchard", "Windfall", {{"Bramley", 176}, {"Ladder Song", 212}}},
      {"Halden Marsh", "Inland", {{"Moorland Radio", 233}, {"Peat Fire", 251}}},
  };
  return plans;
}

Library invented_library() {
  Library library;
  std::uint64_t next_track = kTrackIds + 1;
  for (const auto& plan : album_plans()) {
    auto artist = std::ranges::find(library.artists, plan.artist, &Artist::name);
    if (artist == library.artists.end()) {
      library.artists.push_back(
          {.id = kArtistIds + library.artists.size() + 1, .name = plan.artist});
      artist = library.artists.end() - 1;
    }
    Album album{
        .id = kAlbumIds + library.albums.size() + 1, .title = plan.title, .artist_id = artist->id};
    for (const auto& [title, seconds] : plan.tracks) {
      album.tracks.push_back({.id = next_track++,
                              .title = title,
                              .artist = plan.artist,
                              .album = plan.title,
                              .album_id = album.id,
                              .seconds = seconds});
    }
    library.albums.push_back(std::move(album));
  }
  return library;
}

Disc invented_disc() {
  Disc disc;
  const std::vector<std::pair<std::string, unsigned>> titles = {
      {"Overture for Tin Whistle", 142}, {"Cartwheels", 201}, {"Night Ferry", 318}};
  for (const auto& [title, seconds] : titles) {
    disc.tracks.push_back({.id = kCdTrackIds + disc.tracks.size() + 1,
                           .title = title,
                           .artist = "Wenna Calloway",
                           .album = "Songs from the Slipway",
                           .seconds = seconds});
  }
  return disc;
}

std::vector<Station> invented_stations() {
  return {{"Radio Wren", "http://radio.example/wren.png"},
          {"Harbour FM", "http://radio.example/harbour.png"},
          {"Kestrel Jazz &amp; Blues", "https://radio.example/kestrel.png"}};
}

std::string model_name(Family family) {
  switch (family) {
    case Family::helix:
      return "Helix";
    case Family::b2:
      return "B2";
    case Family::b3:
      return "B3";
  }
  return {};
}

}  // namespace

State initial_state(Family family) {
  State state{.family = family,
              .name = is_b_series(family) ? "Study" : "Sitting Room",
              .version = is_b_series(family) ? "2.14.3" : "3.4.1",
              .ssid = "Larkspur",
              .update = "none",
              .library = invented_library(),
              .disc = invented_disc(),
              .stations = invented_stations()};
  state.greeting.reply = "Vevidoz " + model_name(family) + " " + state.name + " " + state.version;

  if (is_b_series(family)) {
    const auto& album = state.library.albums[1];
    state.own = {.source = Source::library, .queue = album.tracks, .position = 0, .volume = 40};
    state.zones = {{.name = "Kitchen", .playback = {.volume = 25}},
                   {.name = "Garden Room", .active = false},
                   {.name = "Landing", .playback = {.volume = 35}}};
    const auto& other = state.library.albums[0];
    state.zones[0].playback = {.source = Source::library, .queue = other.tracks, .volume = 25};
  } else {
    state.own = {.source = Source::cd, .queue = state.disc.tracks, .volume = 35};
    state.zones = {{.name = "Sitting Room"}, {.name = "Kitchen"}, {.name = "Study"}};
    state.zone = "Sitting Room";
  }
  return state;
}

}  // namespace corvani::sim
