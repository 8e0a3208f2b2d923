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

// Entries with the same artist text end up under one artist in invented_library.
struct AlbumPlan {
  std::string artist;
  std::string title;
  std::vector<std::pair<std::string, unsigned>> tracks;  // title, seconds
};

// Built on the first call and kept until the program ends, so the reference stays valid. The order
// matters: ids follow it, and initial_state picks albums by index.
const std::vector<AlbumPlan>& album_plans() {
  static const std::vector<AlbumPlan> plans = {
      {"Halden Marsh",
       "Salt Roads",
       {{"Low Tide at Kell", 241}, {"Ropewalk", 198}, {"The Lantern Keeper", 305}}},
      {"Mira Olsk & the Tovelings",
       "Paper Harbour",
       {{"Folded Boats", 187},
        {"Gulls & Greys", 224},
        {"Harbour Lights", 263},
        {"Stillwater", 290}}},
      {"The Quiet Orchard", "Windfall", {{"Bramley", 176}, {"Ladder Song", 212}}},
      {"Halden Marsh", "Inland", {{"Moorland Radio", 233}, {"Peat Fire", 251}}},
  };
  return plans;
}

// Gives out ids in plan order. The three artists get kArtistIds + 1 to + 3 and the four albums
// kAlbumIds + 1 to + 4. Tracks are numbered straight through, so after the three of Salt Roads
// those of Paper Harbour get kTrackIds + 4 to + 7.
Library invented_library() {
  Library library;
  std::uint64_t next_track = kTrackIds + 1;
  for (const auto& plan : album_plans()) {
    // Matched by exact name, so Halden Marsh, who has the first and the fourth album, stays one
    // artist with one id.
    auto artist = std::ranges::find(library.artists, plan.artist, &Artist::name);
    if (artist == library.artists.end()) {
      library.artists.push_back(
          {.id = kArtistIds + library.artists.size() + 1, .name = plan.artist});
      // push_back invalidates the end iterator that the search returned, so it is taken again
      // before artist->id is read below.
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

// Both matches have as many titles as the disc has tracks. The first repeats the disc's own
// titles; the second shortens the opening one to "Overture" and gives no art, so the choice of
// match shows in the result.
Disc invented_disc() {
  Disc disc{.id = "kT3vYw.QpLz9mB2xRdE5sNq4hc-",
            .matches = {{.artist = "Wenna Calloway",
                         .album = "Songs from the Slipway",
                         .art = "http://covers.example/slipway.jpg",
                         .tracks = {"Overture for Tin Whistle", "Cartwheels", "Night Ferry"}},
                        {.artist = "W. Calloway",
                         .album = "Slipway Songs",
                         .tracks = {"Overture", "Cartwheels", "Night Ferry"}}}};
  const std::vector<std::pair<std::string, unsigned>> titles = {
      {"Overture for Tin Whistle", 142}, {"Cartwheels", 201}, {"Night Ferry", 318}};
  for (const auto& [title, seconds] : titles) {
    // The size is read before the new track goes in, so the ids run from kCdTrackIds + 1 to + 3.
    disc.tracks.push_back({.id = kCdTrackIds + disc.tracks.size() + 1,
                           .title = title,
                           .artist = "Wenna Calloway",
                           .album = "Songs from the Slipway",
                           .seconds = seconds});
  }
  return disc;
}

std::vector<Station> invented_favourites() {
  return {{"Radio Wren", "http://radio.example/wren.png"},
          {"Harbour FM", "http://radio.example/harbour.png"},
          {"Kestrel Jazz & Blues", "https://radio.example/kestrel.png"}};
}

RadioEntry station(std::string name, std::string desc, std::string logo) {
  return {.name = std::move(name), .desc = std::move(desc), .logo = std::move(logo)};
}

RadioEntry folder(std::string name, std::vector<RadioEntry> entries) {
  return {.name = std::move(name), .entries = std::move(entries), .folder = true};
}

// The tree covers the uneven cases: stations lie two folders deep and also at the top beside
// folders, Blue Lantern has an empty logo and Tidewater an empty description.
Radio invented_radio() {
  Radio radio;
  radio.top.entries = {
      folder("Genres",
             {folder("Jazz", {station("Kestrel Jazz & Blues", "Late-night jazz",
                                      "https://radio.example/kestrel.png"),
                              station("Blue Lantern", "Standards and swing", "")}),
              folder("Folk", {station("Hedgerow Folk", "Songs from the lanes",
                                      "http://radio.example/hedgerow.png"),
                              station("Tidewater", "", "http://radio.example/tidewater.png")})}),
      folder("Places", {folder("Coast", {station("Harbour FM", "Shipping news and pop",
                                                 "http://radio.example/harbour.png")})}),
      station("Radio Wren", "Talk & music", "http://radio.example/wren.png"),
  };
  return radio;
}

// The empty third entry is a gap that keeps Blue Lantern in fourth place; dropping it would move
// that station up.
std::vector<Station> invented_presets() {
  return {{"Radio Wren", "http://radio.example/wren.png"},
          {"Harbour FM", "http://radio.example/harbour.png"},
          {},
          {"Blue Lantern", ""}};
}

FileNode file(std::string name, std::size_t size) {
  return {.name = std::move(name), .size = size};
}

FileNode directory(std::string name, std::vector<FileNode> children) {
  return {.name = std::move(name), .folder = true, .children = std::move(children)};
}

// 49,152 bytes. The tree records only this size, and file_bytes computes the contents when they
// are read.
constexpr std::size_t kSongBytes = 48 * 1024;

// Besides ordinary songs it holds an empty file, a name that starts with a dot, names with accents
// and a folder without children.
FileNode invented_card() {
  return directory(
      "sdcard",
      {directory("Music", {directory("Salt Roads", {file("01 Low Tide at Kell.flac", kSongBytes),
                                                    file("02 Ropewalk.flac", kSongBytes),
                                                    file("cover.jpg", 0), file(".index", 12)}),
                           directory("Café Séance", {file("01 Première.mp3", kSongBytes)})}),
       directory("Podcasts", {}), file("notes.txt", 120)});
}

// FileNode::find starts at the children, so "usba" is no part of the path given to it. Importing
// "/usba/Wenna Calloway/Harbour Songs" makes an album Harbour Songs by Wenna Calloway with two
// tracks.
FileNode invented_usb() {
  return directory(
      "usba", {directory("Wenna Calloway",
                         {directory("Harbour Songs", {file("01 Slipway.flac", kSongBytes),
                                                      file("02 Gull Rock.flac", kSongBytes)})}),
               file("readme.txt", 64)});
}

// Starting values lie within min and max. Standby names no step and so takes the field's default.
std::vector<Setting> invented_settings() {
  return {
      {.key = "bass", .label = "Bass", .value = 0, .min = -6, .max = 6, .step = 1},
      {.key = "treble", .label = "Treble", .value = 1, .min = -6, .max = 6, .step = 1},
      {.key = "brightness",
       .label = "Display brightness",
       .text = "How bright the front panel is",
       .value = 7,
       .min = 0,
       .max = 10,
       .step = 1},
      {.key = "standby", .label = "Standby after (minutes)", .value = 30, .min = 0, .max = 120}};
}

std::vector<std::string> invented_log() {
  return {"boot: firmware 2.14.3", "net: link up", "disk: 15 tracks in 4 albums",
          "cd: disc inserted", "radio: directory loaded"};
}

// The switch has no default, which lets a compiler warn when a new Family is not handled. A value
// outside the enumerators gets an empty name.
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

// Fills in everything the families have in common first, then each branch clears what its family
// starts without and sets what plays. A field added to the initializer must keep the order in
// which State declares its members.
State initial_state(Family family) {
  State state{.family = family,
              .name = is_b_series(family) ? "Study" : "Sitting Room",
              .version = is_b_series(family) ? "2.14.3" : "3.4.1",
              .ssid = "Larkspur",
              .update = "none",
              .library = invented_library(),
              .disc = invented_disc(),
              .radio = invented_radio(),
              .favourites = invented_favourites(),
              .card = invented_card(),
              .usb_a = invented_usb(),
              .settings = invented_settings(),
              .log = invented_log()};
  // Put together once from fields set above, so it has to come after them; for b3 it ends in "B3
  // Study 2.14.3". Changing the name later does not rewrite it.
  state.greeting.reply = "Vevidoz " + model_name(family) + " " + state.name + " " + state.version;

  if (is_b_series(family)) {
    state.presets = invented_presets();
    state.card = {};
    state.sd_mounted = false;
    // The track ids are written out and do not follow kTrackIds or the order of album_plans, so
    // check them when either changes. The second list is empty on purpose of coverage: it has a
    // name and id but no tracks.
    state.library.playlists = {
        {.id = kPlaylistIds + 1, .name = "Sunday Morning", .tracks = {2000004, 2000008, 2000001}},
        {.id = kPlaylistIds + 2, .name = "Road Trip", .tracks = {}}};
    // Index 1 is Paper Harbour, by its place in album_plans.
    const auto& album = state.library.albums[1];
    state.own = {.source = Source::library, .queue = album.tracks, .position = 0, .volume = 40};
    state.zones = {{.name = "Kitchen", .playback = {.volume = 25}},
                   {.name = "Garden Room", .active = false},
                   {.name = "Landing", .playback = {.volume = 35}}};
    const auto& other = state.library.albums[0];
    // Replaces the Kitchen's whole playback, so the volume of 25 is given again; without it the
    // field would fall back to its default.
    state.zones[0].playback = {.source = Source::library, .queue = other.tracks, .volume = 25};
  } else {
    state.usb_a = {};
    // Clears the playlists along with artists and albums. The disc is separate, so its tracks can
    // still fill the queue below.
    state.library = {};
    state.own = {.source = Source::cd, .queue = state.disc.tracks, .volume = 35};
    state.zones = {{.name = "Sitting Room"}, {.name = "Kitchen"}, {.name = "Study"}};
    state.zone = "Sitting Room";
  }
  return state;
}

}  // namespace corvani::sim
