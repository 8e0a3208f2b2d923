#pragma once

#include <string>
#include <vector>

#include "base/files.h"

namespace corvani::os {

// Starts a program that outlives this one, and does not wait for it. It runs in a session of its
// own, with this program's environment and standard streams and none of its other files: a socket
// or pipe that it kept would keep alive whoever holds the other end, such as the web engine's
// helper processes, which end only once the last holder of their socket has closed it.
FileResult<void> start_detached(const Path& program, const std::vector<std::string>& arguments);

}  // namespace corvani::os
