/*
 * Finds the user's folders from environment variables, with a place below HOME as second choice,
 * and makes private temporary folders.
 */
#include "os/folders.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace corvani::os {
namespace {

// A relative path in one of these variables counts as not set.
std::optional<Path> folder_named_by(const char* variable) {
  // An empty value makes an empty path, which is not absolute and so counts as not set too.
  const char* value = std::getenv(variable);
  return value && Path(value).is_absolute() ? std::optional<Path>(value) : std::nullopt;
}

FileResult<Path> base_folder(const char* variable, const char* below_home) {
  if (const auto chosen = folder_named_by(variable)) {
    return *chosen;
  }
  if (const auto home = folder_named_by("HOME")) {
    return *home / below_home;
  }
  return std::unexpected(std::make_error_code(std::errc::no_such_file_or_directory));
}

}  // namespace

FileResult<Path> configuration_root() { return base_folder("XDG_CONFIG_HOME", ".config"); }

FileResult<Path> local_state_root() { return base_folder("XDG_STATE_HOME", ".local/state"); }

FileResult<Path> create_private_folder() {
  // `mkdtemp` writes the name it picks over the six X's, so it needs a string it may change, and
  // that string is then the result.
  std::string name = folder_named_by("TMPDIR").value_or("/tmp") / "corvani-XXXXXX";
  if (!mkdtemp(name.data())) {
    return std::unexpected(std::error_code(errno, std::generic_category()));
  }
  return name;
}

}  // namespace corvani::os
