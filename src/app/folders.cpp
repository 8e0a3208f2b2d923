#include "app/folders.h"

#include "base/try.h"
#include "os/folders.h"

namespace corvani::app {
namespace {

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

FileResult<Path> web_folder() {
  TRY_ASSIGN(const Path root, os::local_state_root());
  return root / kIdentifier / "web";
}

}  // namespace corvani::app
