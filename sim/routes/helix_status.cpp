// A Helix unit's "getStatus". Its values come loosely typed: flags and numbers partly as text.
#include <string>

#include <boost/json/object.hpp>
#include <fmt/format.h>

#include "sim/routes/html_text.h"
#include "sim/routes/router.h"

namespace corvani::sim {
namespace {

// Covers each listed source without a default; the final empty text is for a value outside the
// enum.
std::string source_name(Source source) {
  switch (source) {
    case Source::cd:
      return "CD";
    case Source::sd_card:
      return "SD";
    case Source::radio:
      return "Radio";
    case Source::library:
      return "Library";
    case Source::idle:
      return "Idle";
  }
  return {};
}

// Pictures of the disc come from the unit itself, named by its address; those on the card by path;
// a station's from the station.
boost::json::value art_url(const State& state, const Call& call) {
  const auto& playback = state.own;
  // The station is tested first, so its logo is used whatever the source or track says.
  if (playback.station) {
    return boost::json::value(playback.station->logo);
  }
  const auto* track = playback.track();
  if (!track) {
    // A JSON null means that there is no picture; get_status turns it into a cleared flag and an
    // empty address.
    return nullptr;
  }
  if (playback.source == Source::sd_card) {
    // The file name is cut off and the folder's cover put in its place: "/sdcard/Music/01
    // Song.flac" gives "/sdcard/Music/cover.jpg".
    return boost::json::value(track->path.substr(0, track->path.rfind('/')) + "/cover.jpg");
  }
  return boost::json::value("http://" + own_address(state, call) + "/art/disc.png");
}

Reply get_status(State& state, const Call& call) {
  const auto& playback = state.own;
  const auto* track = playback.track();
  // Worked out once, so that "artFlag" and "artUrl" below cannot disagree.
  const auto art = art_url(state, call);

  boost::json::object status;
  status["version"] = state.version;
  status["name"] = state.name;
  status["ip"] = state.ip;
  status["ssid"] = state.ssid;
  status["update"] = state.update;
  status["zone"] = state.zone;
  boost::json::array zones;
  for (const auto& zone : state.zones) {
    zones.emplace_back(zone.name);
  }
  status["zones"] = std::move(zones);
  status["SDMounted"] = state.sd_mounted ? "true" : "false";
  status["cdReady"] = state.disc.loaded ? 1 : 0;
  status["Playing"] = playback.playing ? "1" : "0";
  status["Volume"] = std::to_string(playback.volume);
  status["Source"] = source_name(playback.source);
  // Without a track these three keys are still present, as empty text. Names are escaped for HTML,
  // so a client has to decode them before showing them as plain text.
  status["Artist"] = track ? html_escaped(track->artist) : "";
  status["Album"] = track ? html_escaped(track->album) : "";
  status["Track"] = track ? html_escaped(track->title) : "";
  status["artFlag"] = art.is_null() ? "0" : "1";
  status["artUrl"] = art.is_null() ? boost::json::value("") : art;
  status["qfd"] = state.qfd_ms;
  status["duration"] = state.snippet_seconds;
  status["snippetRate"] = fmt::format("{}", state.snippet_rate);
  status["breadcrumbs"] = state.radio.breadcrumbs();
  // Unlike the track's keys, this one is missing altogether when no station is set.
  if (playback.station) {
    status["station"] = html_escaped(playback.station->name);
  }
  boost::json::array favourites;
  // Sent in stored order, so a favourite's index here is the "station" number that /playFavourite
  // and /deleteFavourite expect.
  for (const auto& station : state.favourites) {
    // The array is empty only on the first pass, so the first favourite comes as a bare name and
    // the others as objects with a logo.
    if (favourites.empty()) {
      favourites.emplace_back(html_escaped(station.name));  // some favourites are bare names
    } else {
      favourites.emplace_back(
          boost::json::object{{"name", html_escaped(station.name)}, {"logo", station.logo}});
    }
  }
  status["favourites"] = std::move(favourites);
  // Gets the finished object to add to, so it has to run before the reply is made.
  add_status_extras(state, status);
  return json_reply(status);
}

}  // namespace

void add_helix_status(Router& router) { router.add_path("/getStatus", get_status); }

}  // namespace corvani::sim
