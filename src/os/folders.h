#pragma once

#include "base/files.h"

namespace corvani::os {

// The user's folders in which an application makes a folder of its own. Neither is created here.

// For what should follow the user: roaming application data, or $XDG_CONFIG_HOME.
FileResult<Path> configuration_root();

// For what belongs to this computer, such as logs: local application data, or $XDG_STATE_HOME.
FileResult<Path> local_state_root();

// Creates a new, empty folder among the temporary files, in which no other user can write.
FileResult<Path> create_private_folder();

}  // namespace corvani::os
