/*
 * Reads the system clock in milliseconds, raising a negative count to 0, since the unsigned cast
 * would make it huge.
 */
#include "helix/clock.h"

#include <algorithm>
#include <chrono>

namespace corvani::helix {

std::uint64_t now_millis() {
  using std::chrono::milliseconds;
  const auto since_1970 = std::chrono::system_clock::now().time_since_epoch();
  const auto millis = std::chrono::duration_cast<milliseconds>(since_1970).count();
  return static_cast<std::uint64_t>(std::max<milliseconds::rep>(millis, 0));
}

}  // namespace corvani::helix
