#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "commands/unit.h"
#include "helix/command_error.h"
#include "helix/unit_files.h"

// The USB drives plugged into a B-series unit, at "/usba" and "/usbc".
namespace corvani::commands {

Task<helix::UnitResult<std::vector<helix::FolderEntry>>> vevidoz_usb_folder(Unit unit,
                                                                            std::string path);

// The import runs on the unit once it has taken the request; its status tells how far it is.
Task<helix::UnitResult<void>> vevidoz_usb_import(Unit unit, std::string path);

}  // namespace corvani::commands
