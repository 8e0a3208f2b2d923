#pragma once

#include "base/async/task.h"

namespace corvani {

Task<void> sleep_until(Clock::time_point deadline);

// The time counts from this call, not from when the task is first awaited.
inline Task<void> sleep_for(Duration duration) { return sleep_until(Clock::now() + duration); }

}  // namespace corvani
