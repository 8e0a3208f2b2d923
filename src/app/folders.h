#pragma once

#include "base/files.h"

namespace corvani::app {

// The application's own folders, named after its identifier. A folder that cannot be found fails
// the operation that asked for it; each is created by whatever first writes into it.

// "device.json" and the window's state.
FileResult<Path> configuration_folder();

// The listening log and the notes that outlive a run. The same folder as the configuration.
FileResult<Path> data_folder();

// Holds the log.
FileResult<Path> log_folder();

// "Corvani.log", named after the product, in the log folder.
FileResult<Path> log_file();

// The web engine's: the page's local storage and the engine's cache. It belongs to this computer,
// as the log does.
FileResult<Path> web_folder();

}  // namespace corvani::app
