#pragma once

#include <cstdint>

namespace corvani::helix {

// Milliseconds since 1970 by the system clock, 0 for a clock set before then. B-series units take
// it as the "&time=" of a request.
std::uint64_t now_millis();

}  // namespace corvani::helix
