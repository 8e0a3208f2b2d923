#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sim/state/library.h"

namespace corvani::sim {

enum class Source { idle, library, cd, sd_card, radio };

struct Station {
  std::string name;
  std::string logo;  // a web address
  bool operator==(const Station&) const = default;
};

// What one set of speakers plays: the unit's own, or a room it plays to.
struct Playback {
  Source source = Source::idle;
  bool playing = false;
  std::vector<Track> queue;
  std::size_t place = 0;           // in `queue`
  unsigned position = 0;           // seconds into the track
  unsigned volume = 30;            // 0 to 100
  std::optional<Station> station;  // while the radio plays
  bool operator==(const Playback&) const = default;

  const Track* track() const;  // none while nothing is queued or the radio plays
};

enum class Key { play, next, back, eject };

// "play" starts and stops; "next" and "back" move through the queue and keep playing or not.
void press(Playback& playback, Key key);
// Moves a playing track on; a track that ends gives way to the next, and the queue's end stops.
void advance(Playback& playback, unsigned seconds);

// A room of a B-series unit's house, or a zone of a Helix unit's.
struct Zone {
  std::string name;
  bool active = true;
  Playback playback;
  bool operator==(const Zone&) const = default;
};

}  // namespace corvani::sim
