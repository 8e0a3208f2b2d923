/*
 * Gives the update feed's names for Linux and starts installers as detached processes.
 */
#include "os/installer.h"

#include "os/processes.h"

namespace corvani::os {

UpdatePlatform update_platform() {
  return {.os = "linux", .feed_entry = "linux-x86_64", .installer_name = "corvani-setup"};
}

FileResult<void> start_installer(const Path& installer) {
  std::error_code error;
  // Replaces the file's whole mode, so that its owner, and nobody else, may run it.
  std::filesystem::permissions(installer, std::filesystem::perms::owner_all, error);
  if (error) {
    return std::unexpected(error);
  }
  return start_detached(installer, {"--passive"});
}

}  // namespace corvani::os
