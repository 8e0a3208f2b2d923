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

// "playID&2000003&sonos=0": the id stands alone after the command word. A track plays within its
// album, a CD track within the disc, a preset's station on the radio.
Reply play_id(State& state, const Call& call) {
  auto* speakers = speakers_of(state, call.query);
  const auto id = call.query.number_at(1);
  if (!speakers || !id || *id < 0) {
    return not_found();
  }
  const auto item = static_cast<std::uint64_t>(*id);
  const auto& library = state.library;
  if (item >= kCdTrackIds && item - kCdTrackIds < state.disc.tracks.size() && state.disc.loaded) {
    play_tracks(*speakers, state.disc.tracks, item - kCdTrackIds, Source::cd);
  } else if (item >= kPresetIds && item - kPresetIds < state.presets.size() &&
             !state.presets[item - kPresetIds].name.empty()) {
    play_station(*speakers, state.presets[item - kPresetIds]);
  } else if (const auto* track = library.track(item)) {
    const auto& album = library.album(track->album_id)->tracks;
    const auto place = std::ranges::find(album, item, &Track::id) - album.begin();
    play_tracks(*speakers, album, static_cast<std::size_t>(place), Source::library);
  } else if (auto tracks = library.tracks_of(item); !tracks.empty()) {
    play_tracks(*speakers, std::move(tracks), 0, Source::library);
  } else {
    return not_found();
  }
  return acted();
}

// Only a B3 keeps a queue.
Reply queue_id(State& state, const Call& call) {
  auto* speakers = speakers_of(state, call.query);
  const auto id = call.query.number("id");
  if (state.family != Family::b3 || !speakers || !id || *id < 0) {
    return not_found();
  }
  const auto tracks = state.library.tracks_of(static_cast<std::uint64_t>(*id));
  if (tracks.empty()) {
    return not_found();
  }
  if (speakers->station || speakers->source != Source::library) {
    play_tracks(*speakers, {}, 0, Source::library);
  }
  speakers->queue.insert(speakers->queue.end(), tracks.begin(), tracks.end());
  return acted();
}

// "pos" is the point in the track in thousandths.
Reply seek(State& state, const Call& call) {
  constexpr long long kWhole = 1000;
  const auto pos = call.query.number("pos");
  const auto* track = state.own.track();
  if (!pos || !track) {
    return not_found();
  }
  state.own.position =
      static_cast<unsigned>(std::clamp<long long>(*pos, 0, kWhole) * track->seconds / kWhole);
  return acted();
}

Reply set_random(State& state, const Call& call) {
  const auto random = call.query.number("random");
  if (!random) {
    return not_found();
  }
  state.shuffle = *random != 0;
  return acted();
}

// Only a B3 starts a playlist at one of its tracks; a B2 knows no such command.
Reply start_playlist(State& state, const Call& call) {
  auto* speakers = speakers_of(state, call.query);
  const auto id = call.query.number("playlist").value_or(0);
  const auto track = call.query.number("id").value_or(0);
  const auto* playlist = state.library.playlist(static_cast<std::uint64_t>(id));
  if (state.family != Family::b3 || !speakers || !playlist) {
    return not_found();
  }
  const auto found = std::ranges::find(playlist->tracks, static_cast<std::uint64_t>(track));
  if (found == playlist->tracks.end()) {
    return not_found();
  }
  play_tracks(*speakers, state.library.tracks_of(playlist->id),
              static_cast<std::size_t>(found - playlist->tracks.begin()), Source::library);
  return acted();
}

}  // namespace

void add_b_playback(Router& router) {
  router.add_command("playID", play_id);
  router.add_command("queueID", queue_id);
  router.add_command("seek", seek);
  router.add_command("setRandom", set_random);
  router.add_command("startPlaylist", start_playlist);
  router.add_command("play", key_route(Key::play));
  router.add_command("next", key_route(Key::next));
  router.add_command("back", key_route(Key::back));
  router.add_command("eject", eject);
  router.add_command(std::string(kVolume), volume);
}

}  // namespace corvani::sim
