#include "helix/discovery/timings.h"

namespace corvani::helix {

SearchTimings search_timing_defaults() {
  return {
      .known_timeout = 3s,
      .known_pause = 250ms,
      .hello = {.round = 800ms, .second_greeting = 250ms, .after_answer = 300ms},
      .confirm_timeout = 2500ms,
      .confirm_pause = 200ms,
      .near_connect = 450ms,
      .retry_connect = 1500ms,
      .wide_connect = 800ms,
  };
}

}  // namespace corvani::helix
