// A B-series unit's "status", and "sonosStatus" for one of its rooms. Numbers and flags come partly
// as text.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include "sim/routes/b_series.h"
#include "sim/routes/html_text.h"

namespace corvani::sim {
namespace {

// The switch has no default, so a compiler that checks enum switches can point out a source
// without a name. The return after it covers a value outside the enum.
std::string source_name(Source source) {
  switch (source) {
    case Source::library:
      return "Library";
    case Source::cd:
      return "CD";
    case Source::radio:
      return "Radio";
    case Source::sd_card:
      return "SD";
    case Source::idle:
      return "Idle";
  }
  return {};
}

Reply status(State& state, const Call&) {
  const auto& playback = state.own;
  // Null when there is no current track, for instance while a station plays, so each use below
  // tests it.
  const auto* track = playback.track();

  boost::json::object status;
  status["source"] = source_name(playback.source);
  status["playing"] = playback.playing ? "true" : "false";
  status["volume"] = std::to_string(playback.volume);
  // Without a track both ids are still sent, as 0. The track's id goes out as a number and the
  // album's as text.
  status["trackid"] = track ? track->id : 0;
  status["albumid"] = std::to_string(track ? track->album_id : 0);
  // Without a track these keys are left out altogether rather than sent empty.
  if (track) {
    status["artist"] = html_escaped(track->artist);
    status["album"] = html_escaped(track->album);
    status["track"] = html_escaped(track->title);
    status["duration"] = track->seconds;
    // Widened to a signed type before the subtraction. A track of 180 seconds at position 30 has
    // 150 left.
    status["timeLeft"] = static_cast<long long>(track->seconds) - playback.position;
    status["timeIntoTrack"] = playback.position;
  }
  if (playback.station) {
    status["station"] = html_escaped(playback.station->name);
    status["logo"] = playback.station->logo;
  }
  status["cdloaded"] = state.disc.loaded ? "1" : "0";
  status["cdstatus"] = state.cd_status();
  status["background"] = state.background();
  boost::json::array rooms;
  boost::json::array active;
  // Both arrays are filled in one pass, so an index means the same room in each: sonosActive[1]
  // belongs to sonos[1].
  for (const auto& zone : state.zones) {
    rooms.emplace_back(zone.name);
    active.emplace_back(zone.active ? boost::json::value(1) : boost::json::value(0));
  }
  status["sonos"] = std::move(rooms);
  status["sonosActive"] = std::move(active);
  status["random"] = state.shuffle ? "1" : "0";
  // Runs last, on an object that already has the fields above.
  add_status_extras(state, status);
  return json_reply(status);
}

// "sonos" counts the rooms from 0 here, where the other commands keep 0 for the unit itself.
Reply sonos_status(State& state, const Call& call) {
  const auto room = call.query.number("sonos");
  // Here the first room is 0 and the size itself is out of range: with three rooms, 0 to 2 are
  // valid. The same "sonos=1" that means the first room to speakers_of means the second one here,
  // so that function cannot be used in its place.
  if (!room || *room < 0 || static_cast<std::size_t>(*room) >= state.zones.size()) {
    return not_found();
  }
  const auto& playback = state.zones[static_cast<std::size_t>(*room)].playback;
  const auto* track = playback.track();
  boost::json::object status;
  status["playing"] = playback.playing;
  status["volume"] = playback.volume;
  // A track takes precedence over a station. With neither, the reply holds only "playing" and
  // "volume".
  if (track) {
    status["title"] = html_escaped(track->title);
    status["artist"] = html_escaped(track->artist);
    status["album"] = html_escaped(track->album);
    // A track's picture is fetched through this unit, while a station brings its own logo address.
    status["art"] = album_art_url(state, call, track->album_id);
  } else if (playback.station) {
    status["title"] = html_escaped(playback.station->name);
    status["art"] = playback.station->logo;
  }
  return json_reply(status);
}

}  // namespace

void add_b_status(Router& router) {
  router.add_command("status", status);
  router.add_command("sonosStatus", sonos_status);
}

}  // namespace corvani::sim
