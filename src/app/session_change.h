#pragma once

#include <memory>

#include "app/history/history.h"
#include "app/media_keys.h"
#include "helix/session/config.h"
#include "helix/session/snapshot.h"
#include "shell/shell.h"

namespace corvani::app {

// Told of each change of the session, on the session's task, in the order of the changes: records
// what the unit plays, says it in the tray and the desktop's media controls, and hands the page the
// whole snapshot as "helix:state". `keys` may be null.
void on_session_change(shell::Shell& shell, shell::Tray& tray, History& history, MediaKeys* keys,
                       const helix::SessionSnapshot& snapshot);

// `on_session_change` as the session's listener. The shell and the tray outlive the session's
// task.
helix::SessionListener session_listener(shell::Shell& shell, shell::Tray& tray,
                                        std::shared_ptr<History> history,
                                        std::shared_ptr<MediaKeys> keys);

}  // namespace corvani::app
