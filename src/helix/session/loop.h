#pragma once

#include "base/async/task.h"
#include "helix/session/shared.h"

namespace corvani::helix {

// The session's task, from start-up to the end of the run: finds a unit, connects, polls its
// status, notices when it is lost and looks for it again, offers a choice when several answer, and
// waits longer and longer when none does. Ends only when the command channel closes.
Task<void> session_loop(SessionTask task);

}  // namespace corvani::helix
