#pragma once

#include <cstdint>
#include <string>

#include "base/async/task.h"
#include "commands/save_places.h"
#include "helix/command_error.h"
#include "helix/session/shared.h"

namespace corvani::commands {

// Copies a file of a Helix unit's card to `destination`, which must be a place that the user chose,
// and gives the number of bytes written. The file streams to the disk as it comes; downloads go
// one at a time, beside the unit's other requests rather than among them. A download that fails
// leaves whatever stood at the destination as it was.
Task<helix::UnitResult<std::uint64_t>> helix_download(helix::SessionShared& session,
                                                      SavePlaces& places, std::string path,
                                                      std::string destination);

}  // namespace corvani::commands
