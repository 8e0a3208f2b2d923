#pragma once

#include <string>
#include <vector>

#include "base/files.h"

namespace corvani::app {

// The last lines of the log that say something, oldest first, as the device report shows them.
// Bytes that are no UTF-8 become U+FFFD. A log that cannot be read has none.
std::vector<std::string> log_tail(const Path& file);

// The tail of "Corvani.log".
std::vector<std::string> app_log_tail();

}  // namespace corvani::app
