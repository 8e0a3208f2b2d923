#pragma once

#include "base/async/task.h"

namespace corvani::helix {

// How long the greeting waits for answers. Units answer within a few hundred milliseconds; a
// second greeting makes up for one that a busy network lost.
struct HelloTimings {
  Duration round{};            // The longest a round lasts.
  Duration second_greeting{};  // When the greeting is sent again.
  Duration after_answer{};     // How long a round goes on once a unit has answered.
};

// How long the search gives each kind of try. Tests shorten these; the program runs on the
// defaults.
struct SearchTimings {
  Duration known_timeout{};  // A try of a known address.
  Duration known_pause{};    // Before the second try of a known address that did not answer.
  HelloTimings hello;
  Duration confirm_timeout{};  // A status request to an address that looks like a unit.
  Duration confirm_pause{};    // Before the second such request, when the first had no answer.
  Duration near_connect{};     // The TCP connect of the sweep of the machine's own blocks,
  Duration retry_connect{};    // of the second look at those that gave no clear answer,
  Duration wide_connect{};     // and of the sweep of the blocks around them.
};

SearchTimings search_timing_defaults();

}  // namespace corvani::helix
