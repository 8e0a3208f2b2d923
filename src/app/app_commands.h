#pragma once

#include "commands/command.h"

namespace corvani::app {

// The rows of the application's own small commands: the media keys ("app" is the `MediaKeys`),
// keep-in-tray ("close") and the log's tail.
const commands::CommandTable& app_commands();

// Every command that the page may call: the unit link's, and the application's own.
const commands::CommandTable& command_table();

}  // namespace corvani::app
