#include "sim/routes/router.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <boost/json/parse.hpp>

namespace corvani::sim {
namespace {

constexpr std::array<std::string_view, 64> kProtocolWords = {
    "playalbum",
    "playartist",
    "playID",
    "startPlaylist",
    "listplaylists",
    "listplaylist",
    "addIdToPlaylist",
    "mixPlaylists",
    "newPlaylist",
    "deletePlaylistIndex",
    "getPresets",
    "setPresetFromID",
    "setCompression",
    "setLogging",
    "setSegue",
    "scanDisk",
    "setRandom",
    "tvui",
    "hdmi",
    "vCache",
    "guest",
    "setSorted",
    "renameID",
    "deleteID",
    "moveID",
    "getParent",
    "getCDDB",
    "security",
    "listalbum",
    "albumDetails",
    "listartist",
    "artistDetails",
    "uploadImages",
    "startWebAudio",
    "stopWebAudio",
    "blob",
    "getDiscid",
    "vTunerTop",
    "vTunerLink",
    "vTunerBack",
    "vTunerSearch",
    "vTunerPlaySearchItem",
    "listClasses",
    "getMasks",
    "setMasks",
    "getThumbs",
    "getPhotoSize",
    "allStop",
    "makePublic",
    "makePrivate",
    "newUpload",
    "getWebDebug",
    "getWebInfo",
    "getAlbumArt",
    "getCurrentArt",
    "artURL",
    "proxyFetch",
    "ffmpeg",
    "findAndPlay",
    "search",
    "upload",
    "setTone",
    "listDir",
    "status",
};

constexpr std::string_view kVolume = "vol";

}  // namespace

std::string_view b_series_command(std::string_view query) {
  std::string_view found;
  std::size_t found_at = 0;
  for (const auto word : kProtocolWords) {
    const auto at = query.rfind(word);
    if (at == std::string_view::npos) {
      continue;
    }
    if (found.empty() || at > found_at || (at == found_at && word.size() > found.size())) {
      found = word;
      found_at = at;
    }
  }
  if (!found.empty()) {
    return found;
  }
  const auto first = query.substr(0, query.find_first_of("&="));
  if (first.size() > kVolume.size() && first.starts_with(kVolume) &&
      std::ranges::all_of(first.substr(kVolume.size()),
                          [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return kVolume;
  }
  return first;
}

std::string own_address(const State& state, const Call& call) {
  constexpr std::uint16_t kUsualPort = 80;
  return call.port == kUsualPort ? state.ip : state.ip + ":" + std::to_string(call.port);
}

void add_status_extras(const State& state, boost::json::object& status) {
  for (const auto& [name, json] : state.status_extras) {
    status[name] = boost::json::parse(json);
  }
}

void Router::add_path(std::string path, Route route) {
  paths_.insert_or_assign(std::move(path), std::move(route));
}

void Router::add_prefix(std::string prefix, Route route) {
  prefixes_.emplace_back(std::move(prefix), std::move(route));
}

void Router::add_command(std::string word, Route route) {
  commands_.insert_or_assign(std::move(word), std::move(route));
}

Reply Router::route(State& state, const Call& call) const {
  if (!is_b_series(state.family)) {
    if (const auto found = paths_.find(call.path); found != paths_.end()) {
      return found->second(state, call);
    }
    for (const auto& [prefix, route] : prefixes_) {
      if (call.path.starts_with(prefix)) {
        return route(state, call);
      }
    }
    return not_found();
  }
  if (call.path.size() != call.cgi.size() + 1 || !call.path.starts_with('/') ||
      !call.path.ends_with(call.cgi)) {
    return not_found();
  }
  const auto found = commands_.find(b_series_command(call.query.raw()));
  return found == commands_.end() ? not_found() : found->second(state, call);
}

Router router_for(Family family) {
  Router router;
  if (is_b_series(family)) {
    add_b_status(router);
    add_b_playback(router);
    add_b_library(router);
    add_b_playlists(router);
    add_b_presets(router);
    add_b_editing(router);
    add_b_radio(router);
    add_b_disc(router);
    add_b_usb(router);
    add_b_unit(router);
  } else {
    add_helix_status(router);
    add_helix_playback(router);
    add_helix_disc(router);
    add_helix_radio(router);
    add_helix_card(router);
    add_helix_settings(router);
  }
  return router;
}

}  // namespace corvani::sim
