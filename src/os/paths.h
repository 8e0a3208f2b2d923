#pragma once

#include <cstddef>
#include <string_view>

#include "base/files.h"

namespace corvani::os {

// Whether one component of a path names an ordinary entry of the folder that it stands in, and so
// can lead neither out of that folder nor to anything but a file or folder.
bool is_plain_file_name(const Path& component);

// How many bytes at the start of a path, valid UTF-8, name a drive or a server and not a folder:
// "C:" or "\\server" on Windows. Paths elsewhere have no such part.
std::size_t root_name_bytes(std::string_view path);

}  // namespace corvani::os
