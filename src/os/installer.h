#pragma once

#include <string_view>

#include "base/files.h"

namespace corvani::os {

// How the update feed and its installers know this system.
struct UpdatePlatform {
  std::string_view os;              // The `os` of the feed's query.
  std::string_view feed_entry;      // The key under "platforms" in the feed.
  std::string_view installer_name;  // A file name under which the system will run an installer.
};

UpdatePlatform update_platform();

// Starts an installer in passive mode (progress, but no questions) and does not wait for it. The
// caller has verified the file.
FileResult<void> start_installer(const Path& installer);

}  // namespace corvani::os
