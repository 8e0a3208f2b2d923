#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "commands/save_places.h"
#include "helix/command_error.h"
#include "shell/file_dialogs.h"

// Asking the user where to save files from the unit. What is picked becomes a place that the page
// may save to; nothing when the dialog is cancelled.
namespace corvani::commands {

// Where the files of a card folder are to go.
Task<helix::UnitResult<std::optional<std::string>>> helix_choose_folder(shell::FileDialogs& dialogs,
                                                                        SavePlaces& places);

// Where one file is to go; the dialog suggests the last part of `name`, a card path or a name.
Task<helix::UnitResult<std::optional<std::string>>> helix_choose_file(shell::FileDialogs& dialogs,
                                                                      SavePlaces& places,
                                                                      std::string name);

}  // namespace corvani::commands
