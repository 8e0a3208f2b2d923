#include "helix/session/config.h"

namespace corvani::helix {

SessionTimings session_timing_defaults() {
  return {
      .retry_delays = {8s, 15s, 30s, 60s},
      .poll_focused = 1s,
      .poll_unfocused = 3s,
      .status_timeout = 2500ms,
      .wake_delay = 150ms,
      .reprobe_tick = 5s,
      .progress_throttle = 80ms,
      .lost_after = 3,
      .reprobe_timeout = 3s,
      .search = search_timing_defaults(),
  };
}

}  // namespace corvani::helix
