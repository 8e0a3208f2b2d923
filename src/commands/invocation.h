#pragma once

#include <memory>

#include "base/async/runtime.h"
#include "commands/shared_state.h"
#include "shell/call.h"

namespace corvani::commands {

// What the commands run with besides their calls. Both outlive every command task.
struct CommandContext {
  Runtime* runtime = nullptr;  // where the task commands run
  std::shared_ptr<SharedState> state;
};

// One call of a command, as its parameters read it.
struct Invocation {
  shell::Call call;
  CommandContext context;
};

}  // namespace corvani::commands
