/*
 * Logs to a real file in a temporary folder and compares the file's text, which shows that lines
 * are written out by the time the call returns.
 */
#include "base/log.h"

#include <gmock/gmock.h>

#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace corvani {
namespace {

constexpr Log kLog("corvani_lib::test");

// Members are built in order and before the constructor's body: the capture comes before logging
// is redirected, and the path after the folder it lies in.
class LogFile : public testing::Test {
 protected:
  LogFile() { start_logging(file); }

  test::LogCapture restores_the_logger;
  test::TempFolder folder;
  Path file = folder / "logs/Corvani.log";
};

TEST_F(LogFile, HoldsStampedLinesFromInfoUp) {
  kLog.debug("hidden");
  // Braces inside an argument are plain text and are not read as a placeholder.
  kLog.warn("{} of {}", 1, "{3}");
  EXPECT_THAT(read_file(file).value(),
              testing::MatchesRegex(R"(\[[0-9]{4}-[0-9]{2}-[0-9]{2}\]\[[0-9:]{8}\])"
                                    R"(\[corvani_lib::test\]\[WARN\] 1 of \{3\})"
                                    "\n"));
}

TEST_F(LogFile, StartsAfreshOncePastItsLimit) {
  // Swaps the content while logging runs. One more line is added to the 40,000 bytes; the next
  // finds the file past its limit, and no "x" may remain.
  ASSERT_TRUE(replace_file(file, std::string(40'000, 'x')));
  kLog.info("still fits");
  EXPECT_GT(std::filesystem::file_size(file), 40'000U);
  kLog.error("afresh");
  EXPECT_THAT(read_file(file).value(), testing::MatchesRegex("[^x]*\\[ERROR\\] afresh\n"));
}

}  // namespace
}  // namespace corvani
