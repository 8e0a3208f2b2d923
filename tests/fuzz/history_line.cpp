// The listening log is text on the user's disk that earlier versions, a full disk or a cut in the
// power may have left in any state. Whatever it holds, reading from its end finds the same entries
// as reading it from the start, and an entry recorded after it is the newest one read back.
#include <algorithm>
#include <cstdlib>
#include <ranges>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/history/history.h"
#include "base/files.h"
#include "base/text.h"
#include "fuzz/fuzz.h"

namespace corvani::fuzz {
namespace {

using namespace corvani::app;

constexpr std::size_t kLimit = 5;
constexpr std::uint64_t kRepeatAfterMs = 30 * 60 * 1000;

const Path& log_file() {
  static const Path file = [] {
    std::string name = (std::filesystem::temp_directory_path() / "corvani-fuzz-XXXXXX").string();
    const int descriptor = mkstemp(name.data());
    require(descriptor >= 0, "a temporary file can be made");
    close(descriptor);
    return Path(name);
  }();
  static const int removed_at_exit = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  });
  (void)removed_at_exit;
  return file;
}

// The newest entries, by reading every line from the start.
std::vector<Play> read_forwards(std::string_view text, std::size_t limit) {
  std::vector<std::string_view> lines = split(text, '\n');
  if (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  std::vector<Play> plays;
  for (auto line : std::views::reverse(lines)) {
    if (plays.size() == limit) {
      break;
    }
    if (auto play = read_play(strip_trailing(line, "\r"))) {
      plays.push_back(*std::move(play));
    }
  }
  return plays;
}

}  // namespace

void fuzz_one(std::string_view input) {
  if (const auto play = read_play(input)) {
    const auto again = read_play(write_json(to_json(*play)));
    require(again.has_value(), "an entry that was read can be written and read again");
  }

  const Path& file = log_file();
  require(write_file(file, input).has_value(), "the log can be written");
  require(read_history(file, kLimit) == read_forwards(input, kLimit),
          "the log read from its end gives what reading it from the start gives");

  const Play played{.at = 1767225600000,
                    .track = "Blue in Green",
                    .artist = "Miles Davis",
                    .album = std::nullopt,
                    .source = "CD"};
  const auto before = read_forwards(input, 1);
  // The same track again within half an hour is not written again.
  const bool repeated =
      !before.empty() && before.front().track == played.track &&
      before.front().artist == played.artist && before.front().album == played.album &&
      (played.at > before.front().at ? played.at - before.front().at : 0) < kRepeatAfterMs;
  open_history(file)->record(played);
  const auto newest = read_history(file, 2);
  if (repeated) {
    require(newest.size() >= 1 && newest.front() == before.front(), "a repeat is not written");
  } else {
    require(!newest.empty() && newest.front() == played, "what was recorded is the newest entry");
    require(before.empty() || (newest.size() == 2 && newest[1] == before.front()),
            "recording keeps the entry before it");
  }
}

}  // namespace corvani::fuzz
