#include <csignal>
#include <cstdio>
#include <string>

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "raw_client.h"

extern char** environ;

namespace corvani::sim {
namespace {

// The demo starts the program, reads the port that it prints, and stops it with a signal.
TEST(SimProgram, PrintsItsPortAndEndsOnASignal) {
  std::array<int, 2> out{};
  ASSERT_EQ(pipe(out.data()), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string program = CORVANI_SIM_PROGRAM;
  std::vector<std::string> arguments = {program,     "--family",        "b2",
                                        "--cgi",     "b2gci.fcgi",      "--address",
                                        "127.0.0.3", "--greeting-port", "0"};
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (auto& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);

  std::string line;
  char byte = 0;
  while (read(out[0], &byte, 1) == 1 && byte != '\n') {
    line.push_back(byte);
  }
  close(out[0]);
  const auto port = static_cast<std::uint16_t>(std::stoul(line));
  EXPECT_EQ(test::get("127.0.0.3", port, "/b2gci.fcgi?status&time=1").status, 200);

  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace corvani::sim
