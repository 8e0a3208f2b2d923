#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/files.h"

// The note "update-attempt" in the data folder tells the next start whether an installation took:
// it holds the version that wrote it, a blank, and the version being installed.
namespace corvani::app {

// Problems are logged; none stops the installation.
void note_update_attempt(const Path& data_folder, std::string_view running_version,
                         std::string_view next_version);
void forget_update_attempt(const Path& data_folder);

// Reads the note once, and removes it. Gives the version that was to be installed when this very
// version wrote the note, so the installation did not take; nothing otherwise.
std::optional<std::string> take_stalled_update(const Path& data_folder,
                                               std::string_view running_version);

}  // namespace corvani::app
