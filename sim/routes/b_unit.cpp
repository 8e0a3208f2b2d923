// What a B-series unit tells about itself: its information, its debug log, and a rescan of its
// disk.
#include <boost/json/array.hpp>
#include <fmt/format.h>

#include "sim/routes/b_series.h"

namespace corvani::sim {
namespace {

constexpr std::size_t kLogPage = 50;  // lines a reading of the log gives at most
constexpr unsigned kScanSeconds = 5;

// Counts come as numbers or text; sizes as text with their unit.
Reply web_info(State& state, const Call&) {
  std::size_t tracks = 0;
  for (const auto& album : state.library.albums) {
    tracks += album.tracks.size();
  }
  return json_reply(boost::json::object{
      {"version", state.version},
      {"tracks", std::to_string(tracks)},
      {"albums", state.library.albums.size()},
      {"artists", state.library.artists.size()},
      {"wavs", "0"},
      {"flacs", tracks},
      {"mp3s", "0"},
      {"capacity", fmt::format("{} GB", state.capacity_gb)},
      {"used", fmt::format("{}GB", state.used_gb)},
      {"USBTracks", "2"},
      {"usbAlbums", 1},
      {"usbArties", 1},
      {"ip", state.ip},
  });
}

// Each reading gives the lines that follow the last one read; a reading past the end gives none
// and starts the log over for the next reader.
Reply web_debug(State& state, const Call&) {
  boost::json::array lines;
  for (; lines.size() < kLogPage && state.log_read < state.log.size(); ++state.log_read) {
    lines.emplace_back(state.log[state.log_read]);
  }
  if (lines.empty()) {
    state.log_read = 0;
  }
  return json_reply(lines);
}

Reply scan_disk(State& state, const Call&) {
  state.jobs.push_back({.kind = Job::Kind::scan, .seconds_left = kScanSeconds});
  return acted();
}

}  // namespace

void add_b_unit(Router& router) {
  router.add_command("getWebInfo", web_info);
  router.add_command("getWebDebug", web_debug);
  router.add_command("scanDisk", scan_disk);
}

}  // namespace corvani::sim
