#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/async/task.h"
#include "helix/address.h"
#include "helix/device_store.h"
#include "helix/discovery/scan_plan.h"
#include "helix/discovery/timings.h"
#include "helix/session/snapshot.h"

namespace corvani::helix {

// How the session paces itself. Tests shorten these; the program runs on the defaults.
struct SessionTimings {
  // Before the next search after one that found nothing, by how many have found nothing in a row;
  // the last one repeats.
  std::vector<Duration> retry_delays;
  Duration poll_focused{};    // Between status polls while the window has the focus.
  Duration poll_unfocused{};  // The same while it has not.
  Duration status_timeout{};  // Of one status poll.
  Duration wake_delay{};      // From a wake-up to the poll that it brings; lets a command settle.
  Duration reprobe_tick{};    // How often the known addresses are tried while nothing was found.
  Duration progress_throttle{};  // Least time between two published steps of a scan.
  std::uint32_t lost_after = 0;  // Failed polls in a row that lose the unit.
  Duration reprobe_timeout{};    // Of one try of a known address while nothing was found.
  SearchTimings search;
};

SessionTimings session_timing_defaults();

using SessionListener = std::function<void(const SessionSnapshot&)>;

// What the session is given at start, fixed from then on.
struct SessionConfig {
  SessionTimings timings = session_timing_defaults();
  std::optional<DeviceAddr> env_address;  // Named by HELIX_ADDRESS: tried first.
  ScanPlanProvider scan_plan = scan_plan_provider;
  DeviceStore store;
  // Told of every change of the snapshot, on the session's task, never under its lock.
  SessionListener listener;
};

}  // namespace corvani::helix
