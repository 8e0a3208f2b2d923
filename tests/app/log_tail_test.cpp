/*
 * Writes chosen bytes to a log file in a temporary folder and compares what log_tail reads back.
 * The cases pin the limit of forty lines, the lines that count towards it, the treatment of line
 * ends and odd bytes, and the empty answer when there is nothing to read.
 */
#include "app/log_tail.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/temp_folder.h"

namespace corvani::app {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::vector<std::string> numbered(int first, int last) {
  std::vector<std::string> lines;
  for (int line = first; line <= last; ++line) {
    lines.push_back(fmt::format("line {}", line));
  }
  return lines;
}

class LogTail : public testing::Test {
 protected:
  std::vector<std::string> tail_of(std::string_view content) {
    EXPECT_TRUE(write_file(file_, content));
    return log_tail(file_);
  }

  test::TempFolder folder_;
  Path file_ = folder_ / "Corvani.log";
};

TEST_F(LogTail, GivesTheLastFortyLinesThatSaySomething) {
  EXPECT_THAT(tail_of(fmt::format("{}\n", fmt::join(numbered(1, 100), "\n"))),
              ElementsAreArray(numbered(61, 100)));
  // Three blank lines stand between entries here. Were they counted, forty lines would hold only
  // the entries 91 to 100.
  EXPECT_THAT(tail_of(fmt::format("{}", fmt::join(numbered(1, 100), "\n \n\n\t\n"))),
              ElementsAreArray(numbered(61, 100)));
  EXPECT_THAT(tail_of("one\ntwo"), ElementsAre("one", "two"));
}

TEST_F(LogTail, KeepsTheLinesAsTheyStandButForTheirLineEnds) {
  EXPECT_THAT(tail_of("  indented\r\nlast\r\n"), ElementsAre("  indented", "last"));
  // Each byte that is not UTF-8 becomes a replacement character of its own.
  EXPECT_THAT(tail_of("caf\xc3\xa9 \xff\xfe\n"), ElementsAre("caf\u00e9 \ufffd\ufffd"));
}

TEST_F(LogTail, IsEmptyBeforeAnythingWasLogged) {
  // This has to come before tail_of, which creates the file.
  EXPECT_THAT(log_tail(file_), testing::IsEmpty());
  EXPECT_THAT(tail_of(""), testing::IsEmpty());
}

}  // namespace
}  // namespace corvani::app
