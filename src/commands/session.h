#pragma once

#include "helix/session/shared.h"
#include "helix/session/snapshot.h"

// The commands that the dispatcher answers from the session's state alone.
namespace corvani::commands {

// Asks the session to look for units again, as from scratch.
void helix_rescan(helix::SessionShared& session);

// The page asks for this once it listens for the changes, so the first call means that it is up.
helix::SessionSnapshot helix_snapshot(helix::SessionShared& session);

}  // namespace corvani::commands
