#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "helix/discovery/scan_plan.h"
#include "helix/discovery/timings.h"

namespace corvani::helix {

// A unit's answer to the greeting.
struct HelloReply {
  std::uint32_t sender = 0;  // Its IPv4 address.
  std::string text;          // Trimmed, and cut to 120 characters.

  bool operator==(const HelloReply&) const = default;
};

// No home has as many units as this, and anything on the network may answer for as many addresses
// as it likes. As many as a sweep probes at once, so that all those kept are confirmed together and
// a flood of answers holds the search up by one confirmation at most.
inline constexpr std::size_t kMostHelloAnswers = 128;

// Greets the targets twice, a little apart, and gives every sender whose answer names Vevidoz,
// once each, in the order of their addresses: the first 128 senders, when more answer. Gives
// nothing when no socket could be made.
Task<std::vector<HelloReply>> hello_round(const std::vector<Ipv4Endpoint>& targets,
                                          const HelloTimings& timings);

}  // namespace corvani::helix
