/*
 * Gathers lines from the end of the file backwards, then turns them round into reading order.
 */
#include "app/log_tail.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/folders.h"
#include "base/text.h"

namespace corvani::app {
namespace {

constexpr std::size_t kTailLines = 40;

}  // namespace

std::vector<std::string> log_tail(const Path& file) {
  std::vector<std::string> lines;
  const auto read = read_lines_backwards(file, [&](std::string_view line) {
    if (std::string text = to_valid_utf8(line); !trim(text).empty()) {
      lines.push_back(std::move(text));
    }
    // Returning false ends the reading. Blank lines are not counted, so it may go back further
    // than 40 lines.
    return lines.size() < kTailLines;
  });
  if (!read) {
    return {};
  }
  std::ranges::reverse(lines);
  return lines;
}

std::vector<std::string> app_log_tail() {
  const auto file = log_file();
  return file ? log_tail(*file) : std::vector<std::string>{};
}

}  // namespace corvani::app
