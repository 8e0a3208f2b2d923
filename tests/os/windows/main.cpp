#include <cstdio>
#include <cstdlib>

#include <gmock/gmock.h>

// Wine hands the tests Linux's adapters, so they run only inside a network namespace, where the
// only private network is the one that the windows suite makes.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  if (!std::getenv("CORVANI_ISOLATED") && !GTEST_FLAG_GET(list_tests)) {
    std::fputs("Run the tests through ./check windows.\n", stderr);
    return EXIT_FAILURE;
  }
  return RUN_ALL_TESTS();
}
