#pragma once

#include "helix/session/config.h"

namespace corvani::test {

// The session's timings, short enough for a test and long enough for a unit on a test network to
// answer in time. A search that finds nothing waits an hour before the next.
inline helix::SessionTimings short_session_timings() {
  using namespace std::chrono_literals;
  helix::SessionTimings timings = helix::session_timing_defaults();
  timings.retry_delays = {1h};
  timings.poll_focused = 30ms;
  timings.poll_unfocused = 30ms;
  timings.status_timeout = 300ms;
  timings.wake_delay = 10ms;
  timings.reprobe_tick = 100ms;
  timings.progress_throttle = 0ms;
  timings.reprobe_timeout = 300ms;
  timings.search = {
      .known_timeout = 300ms,
      .known_pause = 20ms,
      .hello = {.round = 300ms, .second_greeting = 60ms, .after_answer = 60ms},
      .confirm_timeout = 500ms,
      .confirm_pause = 20ms,
      .near_connect = 150ms,
      .retry_connect = 150ms,
      .wide_connect = 150ms,
  };
  return timings;
}

}  // namespace corvani::test
