#pragma once

#include <expected>
#include <optional>
#include <string>

#include "app/updates/pending.h"
#include "app/updates/update_error.h"
#include "app/updates/update_host.h"
#include "base/async/task.h"
#include "commands/command.h"

// The page's commands for updating the program. A failure is answered as its text alone.
namespace corvani::app {

bool app_updates_enabled();

// Asks the feed for a newer release and keeps what it says in `pending`, also when that is nothing.
Task<std::expected<std::optional<UpdateOffer>, UpdateError>> app_check_update(
    PendingUpdate& pending, const UpdateHost& app);

// Installs the pending release. Success means that the program is restarting: the call is left
// unanswered.
Task<std::expected<commands::NoAnswer, UpdateError>> app_install_update(PendingUpdate& pending,
                                                                        const UpdateHost& app);

// The version whose installation did not take at the last attempt, asked once at start.
std::optional<std::string> app_update_stalled(const UpdateHost& app);

// Runs just before the installer takes over.
void on_update_exit();

// The rows of these commands, for the dispatcher's table. They take the pending update as
// "pending" and the `UpdateHost` as "app" from the shared state.
const commands::CommandTable& update_commands();

}  // namespace corvani::app
