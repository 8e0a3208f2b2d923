#pragma once

#include "base/files.h"

namespace corvani::os {

// Whether one component of a path names an ordinary entry of the folder that it stands in, and so
// can lead neither out of that folder nor to anything but a file or folder.
bool is_plain_file_name(const Path& component);

}  // namespace corvani::os
