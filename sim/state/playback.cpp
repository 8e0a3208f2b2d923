#include "sim/state/playback.h"

namespace corvani::sim {

const Track* Playback::track() const {
  if (station || place >= queue.size()) {
    return nullptr;
  }
  return &queue[place];
}

void press(Playback& playback, Key key) {
  switch (key) {
    case Key::play:
      playback.playing = !playback.playing && (playback.station || !playback.queue.empty());
      return;
    case Key::next:
      if (playback.place + 1 < playback.queue.size()) {
        ++playback.place;
        playback.position = 0;
      }
      return;
    case Key::back:
      // Like a player's back key: to the start of the track, or to the one before when at its
      // start.
      if (playback.position == 0 && playback.place > 0) {
        --playback.place;
      }
      playback.position = 0;
      return;
    case Key::eject:
      return;  // the unit's drive, not the playback (see the routes)
  }
}

void advance(Playback& playback, unsigned seconds) {
  if (!playback.playing || playback.station) {
    return;
  }
  while (seconds > 0 && playback.track()) {
    const auto left = playback.track()->seconds - playback.position;
    if (seconds < left) {
      playback.position += seconds;
      return;
    }
    seconds -= left;
    playback.position = 0;
    if (playback.place + 1 == playback.queue.size()) {
      playback.playing = false;
      return;
    }
    ++playback.place;
  }
}

}  // namespace corvani::sim
