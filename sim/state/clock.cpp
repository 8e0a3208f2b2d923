/*
 * Moves simulated time on by a number of seconds that the caller supplies. The step reaches the
 * unit's own playback, the zones, a running rip and finally the queue of background jobs. A rip or
 * import that completes adds an album to the library and a line to the log, while the two status
 * texts are worked out from the same rip and job data on request.
 */
#include <fmt/format.h>

#include "sim/state/state.h"

namespace corvani::sim {
namespace {

constexpr unsigned kRippedTrackSeconds = 200;

// A rip takes one second a track. With three titles, two seconds give "Ripping track 3 of 3" and a
// third files the album. Titles beyond the disc's tracks get the stand-by length.
void move_rip_on(State& state, unsigned seconds) {
  auto& rip = state.disc.rip;
  if (!rip) {
    return;
  }
  rip->done += seconds;
  if (rip->done < rip->titles.size()) {
    return;
  }
  std::vector<std::pair<std::string, unsigned>> tracks;
  for (std::size_t i = 0; i < rip->titles.size(); ++i) {
    const auto length =
        i < state.disc.tracks.size() ? state.disc.tracks[i].seconds : kRippedTrackSeconds;
    tracks.emplace_back(rip->titles[i], length);
  }
  const auto album = state.library.add_album(rip->artist, rip->album, tracks);
  state.library.album(album)->art_url = rip->art;
  state.log.push_back(fmt::format("rip: {} done", rip->album));
  rip.reset();
}

// An imported folder becomes an album of its files, filed under the folder above it.
void finish_import(State& state, const std::string& path) {
  // The search starts at 1 to pass the leading slash, so the drive name is cut off; "/usba" alone
  // means the drive's root.
  const auto slash = path.find('/', 1);
  const auto& drive = path.starts_with("/usbc") ? state.usb_c : state.usb_a;
  const auto* folder = drive.find(slash == std::string::npos ? "" : path.substr(slash + 1));
  if (!folder) {
    return;
  }
  std::vector<std::pair<std::string, unsigned>> tracks;
  for (const auto& file : folder->folder ? folder->children : std::vector{*folder}) {
    if (!file.folder) {
      tracks.emplace_back(file.name.substr(0, file.name.rfind('.')), kRippedTrackSeconds);
    }
  }
  const auto parent = path.substr(0, path.rfind('/'));
  const auto artist = parent.substr(parent.rfind('/') + 1);
  state.library.add_album(artist, folder->name, tracks);
  state.log.push_back("import: " + path + " done");
}

}  // namespace

std::string State::background() const {
  if (jobs.empty()) {
    return "Idle";
  }
  const auto& job = jobs.front();
  return job.kind == Job::Kind::scan ? "Scanning disk" : "Importing " + job.subject;
}

std::string State::cd_status() const {
  if (disc.rip) {
    return fmt::format("Ripping track {} of {}", disc.rip->done + 1, disc.rip->titles.size());
  }
  return disc.loaded ? "Ready" : "No disc";
}

void advance(State& state, unsigned seconds) {
  advance(state.own, seconds);
  for (auto& zone : state.zones) {
    advance(zone.playback, seconds);
  }
  move_rip_on(state, seconds);
  // Runs last because it uses up `seconds`. Jobs take turns: with 5 and 10 seconds left, a step of
  // 8 ends the first and leaves the second 7.
  while (seconds > 0 && !state.jobs.empty()) {
    auto& job = state.jobs.front();
    const auto spent = std::min(seconds, job.seconds_left);
    job.seconds_left -= spent;
    seconds -= spent;
    if (job.seconds_left == 0) {
      if (job.kind == Job::Kind::import) {
        finish_import(state, job.subject);
      }
      state.jobs.erase(state.jobs.begin());
    }
  }
}

}  // namespace corvani::sim
