#pragma once

#include "shell/backend.h"

namespace corvani::app {

// Exit codes of a start that failed.
inline constexpr int kStartFailed = 101;

// The whole program on the given desktop: it returns when the application exits, with the exit
// code that was asked for.
int run_app(shell::Backend& backend);

}  // namespace corvani::app
