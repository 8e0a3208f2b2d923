// The CD in a Helix unit's drive: its titles and playing one of its tracks.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include "sim/routes/router.h"

namespace corvani::sim {
namespace {

// Titles come in three forms, one after the other.
Reply get_tracks(State& state, const Call&) {
  boost::json::array titles;
  if (state.disc.loaded) {
    for (std::size_t place = 0; place < state.disc.tracks.size(); ++place) {
      const auto& title = state.disc.tracks[place].title;
      switch (place % 3) {
        case 0:
          titles.emplace_back(boost::json::object{{"name", title}});
          break;
        case 1:
          titles.emplace_back(boost::json::object{{"title", title}});
          break;
        default:
          titles.emplace_back(title);
      }
    }
  }
  return json_reply(titles);
}

Reply play_track(State& state, const Call& call) {
  const auto track = call.query.number("track");
  if (!track || *track < 0 || !state.disc.loaded ||
      static_cast<std::size_t>(*track) >= state.disc.tracks.size()) {
    return error_page(400);
  }
  state.own = {.source = Source::cd,
               .playing = true,
               .queue = state.disc.tracks,
               .place = static_cast<std::size_t>(*track),
               .volume = state.own.volume};
  return text_reply("OK");
}

}  // namespace

void add_helix_disc(Router& router) {
  router.add_path("/getTracks", get_tracks);
  router.add_path("/playTrack", play_track);
}

}  // namespace corvani::sim
