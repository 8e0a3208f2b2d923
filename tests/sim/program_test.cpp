/*
 * Runs the simulator as a separate process and checks what a caller depends on: the port on its
 * standard output, the delay, the record file and a clean exit on SIGTERM. The output goes through
 * a pipe, and the request can only be sent once the port has been read from it.
 */
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "raw_client.h"
#include "support/temp_folder.h"

extern char** environ;

namespace corvani::sim {
namespace {

// The demo starts the program, reads the port that it prints, and stops it with a signal. A test
// that runs it reads what it was asked from the file it records to.
TEST(SimProgram, PrintsItsPortAndEndsOnASignal) {
  const test::TempFolder folder;
  const auto record = path_to_utf8(folder / "record");
  std::array<int, 2> out{};
  ASSERT_EQ(pipe(out.data()), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, the write end becomes standard output, and the read end is closed since only the
  // parent reads.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string program = CORVANI_SIM_PROGRAM;
  std::vector<std::string> arguments = {
      program,           "--family", "b2",         "--cgi", "b2gci.fcgi", "--address", "127.0.0.3",
      "--greeting-port", "0",        "--delay-ms", "40",    "--record",   record};
  // posix_spawn wants writable pointers and a null at the end. They point into arguments, which
  // must stay unchanged until the spawn.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (auto& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its own write end, or a child that dies without printing would leave
  // the read below waiting forever.
  close(out[1]);

  std::string line;
  char byte = 0;
  while (read(out[0], &byte, 1) == 1 && byte != '\n') {
    line.push_back(byte);
  }
  close(out[0]);
  const auto port = static_cast<std::uint16_t>(std::stoul(line));
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(test::get("127.0.0.3", port, "/b2gci.fcgi?status&time=1").status, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(40));
  // Read while the program still runs, so the target must have reached the file by the time the
  // reply has come.
  std::ifstream recorded(record);
  std::string target;
  EXPECT_TRUE(std::getline(recorded, target));
  EXPECT_EQ(target, "/b2gci.fcgi?status&time=1");

  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A process killed by the signal itself would fail here; it has to catch SIGTERM and return 0.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace corvani::sim
