#pragma once

#include <string>
#include <vector>

#include "sim/state/library.h"
#include "sim/state/playback.h"

namespace corvani::sim {

// A B2 and a B3 speak alike; the B3 also keeps a play queue, and names its second USB port B.
enum class Family { helix, b2, b3 };

inline bool is_b_series(Family family) { return family != Family::helix; }

struct Greeting {
  bool answer = true;
  std::string reply;  // sent as it stands
  bool operator==(const Greeting&) const = default;
};

struct Disc {
  bool loaded = true;
  std::vector<Track> tracks;
  bool operator==(const Disc&) const = default;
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
  std::vector<Station> stations;
  Playback own;  // the unit's own speakers
  std::vector<Zone> zones;
  std::string zone;  // a Helix unit's current zone
  bool shuffle = false;

  bool sd_mounted = true;
  unsigned snippet_seconds = 4;
  double snippet_rate = 0.5;
  double qfd_ms = 12.5;

  bool operator==(const State&) const = default;
};

// A unit of that family, with the names and music invented for the simulator.
State initial_state(Family family);

}  // namespace corvani::sim
