#pragma once

#include "base/async/runtime.h"
#include "commands/shared_state.h"
#include "shell/shell.h"

namespace corvani::app {

// What the application's handlers work with once the window exists: the desktop, the tasks, and
// the objects that the commands share.
struct AppContext {
  shell::Shell& shell;
  Runtime& runtime;
  commands::SharedState& state;
};

}  // namespace corvani::app
