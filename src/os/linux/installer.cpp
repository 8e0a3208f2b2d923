#include "os/installer.h"

#include <array>

#include <spawn.h>
#include <unistd.h>

namespace corvani::os {

UpdatePlatform update_platform() {
  return {.os = "linux", .feed_entry = "linux-x86_64", .installer_name = "corvani-setup"};
}

FileResult<void> start_installer(const Path& installer) {
  std::error_code error;
  std::filesystem::permissions(installer, std::filesystem::perms::owner_all, error);
  if (error) {
    return std::unexpected(error);
  }

  // The installer outlives the program, so it gets a session of its own and none of our sockets.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

  std::string program = installer;
  std::string passive = "--passive";
  const std::array<char*, 3> arguments{program.data(), passive.data(), nullptr};
  const int failure =
      posix_spawn(nullptr, program.c_str(), &files, &attributes, arguments.data(), environ);

  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (failure != 0) {
    return std::unexpected(std::error_code(failure, std::generic_category()));
  }
  return {};
}

}  // namespace corvani::os
