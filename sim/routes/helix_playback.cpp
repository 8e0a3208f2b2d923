// The keys, volume, zone and snippet of a Helix unit.
#include <algorithm>
#include <optional>
#include <string>

#include "sim/routes/router.h"

namespace corvani::sim {
namespace {

constexpr unsigned kMaxVolume = 100;

// Names must match exactly, in lower case. Anything else gives none, which event turns into a 400.
std::optional<Key> key_named(std::string_view name) {
  if (name == "play") {
    return Key::play;
  }
  if (name == "next") {
    return Key::next;
  }
  if (name == "back") {
    return Key::back;
  }
  if (name == "eject") {
    return Key::eject;
  }
  return std::nullopt;
}

Reply done() { return text_reply("OK"); }

// The drive opens, or closes on the disc again.
void eject(State& state) {
  auto& playback = state.own;
  // The flag is flipped first, so the tests below see the new state of the drive.
  state.disc.loaded = !state.disc.loaded;
  // Taking the disc out stops playback only if the CD was the source; a station or a card song
  // plays on.
  if (!state.disc.loaded && playback.source == Source::cd) {
    playback = {.source = Source::idle, .volume = playback.volume};
  } else if (state.disc.loaded && playback.source == Source::idle) {
    // Closing the drive queues the disc's tracks but does not start them, and only if the unit was
    // idle. Otherwise the current source stays.
    playback = {.source = Source::cd, .queue = state.disc.tracks, .volume = playback.volume};
  }
}

Reply event(State& state, const Call& call) {
  // A numeric "duration" takes precedence: a "key" in the same request is then not looked at.
  if (const auto seconds = call.query.number("duration")) {
    if (*seconds != 2 && *seconds != 4 && *seconds != 8) {
      return error_page(400);
    }
    state.snippet_seconds = static_cast<unsigned>(*seconds);
    return done();
  }
  const auto name = call.query.value("key");
  const auto key = name ? key_named(*name) : std::nullopt;
  if (!key) {
    return error_page(400);
  }
  // Eject needs the whole state because it changes the disc too; the other keys touch only the
  // playback.
  if (*key == Key::eject) {
    eject(state);
  } else {
    press(state.own, *key);
  }
  return done();
}

Reply set_volume(State& state, const Call& call) {
  const auto volume = call.query.number("volume");
  if (!volume) {
    return error_page(400);
  }
  // Clamped while still signed, so that -5 becomes 0 and 250 becomes 100. Converting first would
  // turn a negative number into a huge one.
  state.own.volume = static_cast<unsigned>(std::clamp<long long>(*volume, 0, kMaxVolume));
  return done();
}

// A zone that the unit does not have is ignored.
Reply pick_zone(State& state, const Call& call) {
  const auto zone = call.query.value("zone");
  if (!zone) {
    return error_page(400);
  }
  // Only the name is compared, and it must match exactly. An unknown zone still gets the OK reply.
  if (std::ranges::find(state.zones, *zone, &Zone::name) != state.zones.end()) {
    state.zone = *zone;
  }
  return done();
}

}  // namespace

void add_helix_playback(Router& router) {
  router.add_path("/Event", event);
  router.add_path("/setVolume", set_volume);
  router.add_path("/pickZone", pick_zone);
}

}  // namespace corvani::sim
