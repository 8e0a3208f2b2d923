#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/state/files.h"
#include "sim/state/library.h"
#include "sim/state/playback.h"
#include "sim/state/radio.h"

namespace corvani::sim {

// A B2 and a B3 speak alike, but for what only the B3 does: it keeps a play queue, starts a
// playlist at one of its tracks, says how many entries each playlist holds when it lists them, and
// names its second USB port B.
enum class Family { helix, b2, b3 };

inline bool is_b_series(Family family) { return family != Family::helix; }

struct Greeting {
  bool answer = true;
  std::string reply;                   // sent as it stands
  std::chrono::milliseconds delay{0};  // between a "Hello" and its reply
  bool operator==(const Greeting&) const = default;
};

// A release that the unit's own lookup offers for the disc.
struct DiscMatch {
  std::string artist;
  std::string album;
  std::string art;
  std::vector<std::string> tracks;
  bool operator==(const DiscMatch&) const = default;
};

// A rip moves on one track a second of the unit's clock, and ends with an album in the library.
struct Rip {
  std::string artist;
  std::string album;
  std::string art;
  std::vector<std::string> titles;
  std::size_t done = 0;
  bool operator==(const Rip&) const = default;
};

struct Disc {
  bool loaded = true;
  std::vector<Track> tracks;
  std::string id;  // as a disc lookup knows it
  std::vector<DiscMatch> matches;
  std::optional<Rip> rip;
  bool operator==(const Disc&) const = default;
};

// Work that the unit does in the background, shown in its status until it is done.
struct Job {
  enum class Kind { scan, import };
  Kind kind = Kind::scan;
  std::string subject;  // what is imported
  unsigned seconds_left = 0;
  bool operator==(const Job&) const = default;
};

// One adjustable setting of a Helix unit.
struct Setting {
  std::string key;
  std::string label;
  std::string text;
  double value = 0;
  std::optional<double> min;
  std::optional<double> max;
  std::optional<double> step;
  bool operator==(const Setting&) const = default;
};

// Everything a unit knows. Tests may change any of it between requests (`Unit::change`).
struct State {
  Family family = Family::helix;
  std::string name;
  std::string version;
  std::string ip;  // as the unit reports its own address; set when it starts
  std::string ssid;
  std::string update;
  Greeting greeting;

  Library library;
  Disc disc;
  Radio radio;
  std::vector<Station> favourites;  // a Helix unit's
  std::vector<Station> presets;     // a B-series unit's numbered slots; an unnamed one is empty
  Playback own;                     // the unit's own speakers
  std::vector<Zone> zones;
  std::string zone;  // a Helix unit's current zone
  bool shuffle = false;

  FileNode card{.name = "sdcard", .folder = true};  // a Helix unit's SD card
  bool sd_mounted = true;
  FileNode usb_a{.name = "usba", .folder = true};  // a B-series unit's USB ports
  FileNode usb_c{.name = "usbc", .folder = true};
  std::vector<Job> jobs;

  std::vector<Setting> settings;
  unsigned snippet_seconds = 4;
  double snippet_rate = 0.5;
  double qfd_ms = 12.5;
  double capacity_gb = 931.5;
  double used_gb = 12.3;

  std::vector<std::string> log;
  std::size_t log_read = 0;  // the next line that a reader of the log gets

  // Further members of the status, name and JSON text, as some firmware writes them.
  std::vector<std::pair<std::string, std::string>> status_extras;

  bool operator==(const State&) const = default;

  // What the status says that the unit is doing besides playing: "Idle" when nothing.
  std::string background() const;
  std::string cd_status() const;
};

// A unit of that family, with the names and music invented for the simulator.
State initial_state(Family family);

// Moves the unit's clock on: playback, a rip and the jobs.
void advance(State& state, unsigned seconds);

}  // namespace corvani::sim
