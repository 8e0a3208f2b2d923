// The keys and volume of a B-series unit and of the rooms it plays to.
#include <algorithm>

#include "sim/routes/b_series.h"

namespace corvani::sim {
namespace {

constexpr unsigned kMaxVolume = 100;
constexpr std::string_view kVolume = "vol";

Route key_route(Key key) {
  return [key](State& state, const Call& call) {
    auto* speakers = speakers_of(state, call.query);
    if (!speakers) {
      return not_found();
    }
    press(*speakers, key);
    return acted();
  };
}

// The drive opens, or closes on the disc again; a disc that leaves stops its playback anywhere.
Reply eject(State& state, const Call&) {
  state.disc.loaded = !state.disc.loaded;
  if (!state.disc.loaded) {
    auto stop = [](Playback& playback) {
      if (playback.source == Source::cd) {
        playback = {.source = Source::idle, .volume = playback.volume};
      }
    };
    stop(state.own);
    std::ranges::for_each(state.zones, [&](Zone& zone) { stop(zone.playback); });
  }
  return acted();
}

// "vol35&sonos=0": the number stands in the command word.
Reply volume(State& state, const Call& call) {
  auto* speakers = speakers_of(state, call.query);
  const auto level = read_number(call.query.first().substr(kVolume.size()));
  if (!speakers || !level) {
    return not_found();
  }
  speakers->volume = static_cast<unsigned>(std::clamp<long long>(*level, 0, kMaxVolume));
  return acted();
}

}  // namespace

void add_b_playback(Router& router) {
  router.add_command("play", key_route(Key::play));
  router.add_command("next", key_route(Key::next));
  router.add_command("back", key_route(Key::back));
  router.add_command("eject", eject);
  router.add_command(std::string(kVolume), volume);
}

}  // namespace corvani::sim
