#include "os/processes.h"

#include <csignal>

#include <spawn.h>
#include <unistd.h>

namespace corvani::os {

FileResult<void> start_detached(const Path& program, const std::vector<std::string>& arguments) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The next program starts with no signal blocked or ignored, whatever this one, or the web
  // engine within it, has set for its own.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

  std::string name = program;
  std::vector<std::string> words = arguments;
  std::vector<char*> argv{name.data()};
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const int failure = posix_spawn(nullptr, name.c_str(), &files, &attributes, argv.data(), environ);

  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (failure != 0) {
    return std::unexpected(std::error_code(failure, std::generic_category()));
  }
  return {};
}

}  // namespace corvani::os
