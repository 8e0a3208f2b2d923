#pragma once

#include "commands/command.h"
#include "commands/invocation.h"
#include "shell/call.h"

namespace corvani::commands {

// Hands a call to the command of exactly its name, which answers it now or later. False when no
// command has that name: the shell then answers the call itself.
bool dispatch_invoke(const CommandTable& table, const CommandContext& context, shell::Call call);

}  // namespace corvani::commands
