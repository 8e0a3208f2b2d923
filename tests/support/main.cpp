#include <cstdio>
#include <cstdlib>

#include <gmock/gmock.h>
#include <sched.h>
#include <spdlog/spdlog.h>

namespace {

// Gives each test network and mount namespaces of its own. No test can reach a real network, and
// tests that run side by side can all have port 80 and the same private addresses.
class Isolation : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    if (unshare(CLONE_NEWNET | CLONE_NEWNS) != 0 || std::system("ip link set lo up") != 0) {
      std::perror("Could not isolate the test");
      std::exit(EXIT_FAILURE);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  if (!std::getenv("CORVANI_ISOLATED") && !GTEST_FLAG_GET(list_tests)) {
    std::fputs("Run the tests through ./check or tools/isolated.\n", stderr);
    return EXIT_FAILURE;
  }
  spdlog::set_pattern("%v");
  testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
  return RUN_ALL_TESTS();
}
