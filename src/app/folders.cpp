/*
 * Each path is the application's identifier joined to one of two roots that the system reports,
 * and a root that cannot be found is handed back as the error.
 */
#include "app/folders.h"

#include <fmt/format.h>

#include "app/product.h"
#include "base/try.h"
#include "os/folders.h"

namespace corvani::app {
namespace {

// Changing this moves every folder below, and files already written under the old name are no
// longer found.
constexpr std::string_view kIdentifier = "com.dwensile.corvani";

}  // namespace

FileResult<Path> configuration_folder() {
  TRY_ASSIGN(const Path root, os::configuration_root());
  return root / kIdentifier;
}

FileResult<Path> data_folder() { return configuration_folder(); }

FileResult<Path> log_folder() {
  TRY_ASSIGN(const Path root, os::local_state_root());
  return root / kIdentifier / "logs";
}

FileResult<Path> log_file() {
  TRY_ASSIGN(const Path folder, log_folder());
  return folder / fmt::format("{}.log", kProductName);
}

FileResult<Path> web_folder() {
  TRY_ASSIGN(const Path root, os::local_state_root());
  return root / kIdentifier / "web";
}

}  // namespace corvani::app
