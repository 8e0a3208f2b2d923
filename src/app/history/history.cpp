#include "app/history/history.h"

#include <chrono>

#include "base/log.h"
#include "base/try.h"
#include "base/utf8.h"

namespace corvani::app {
namespace {

constexpr Log kLog("corvani_lib::history");
constexpr std::uint64_t kRepeatAfterMs =
    std::chrono::milliseconds(std::chrono::minutes(30)).count();

// No real title, artist or album comes near this many characters. A unit that sends more, a new
// title of megabytes at each poll, would otherwise grow the log by as much at every change, and
// the history view would read all of it.
constexpr std::size_t kLongestText = 1000;

void cut(std::string& text) { text.resize(first_characters(text, kLongestText).size()); }

void cut(std::optional<std::string>& text) {
  if (text) {
    cut(*text);
  }
}

void cut_texts(Play& play) {
  cut(play.track);
  cut(play.artist);
  cut(play.album);
  cut(play.source);
}

// A radio station keeps its title for hours, so the same entry is written again after a while.
bool repeats(const Play& newest, const Play& play) {
  const std::uint64_t since = play.at > newest.at ? play.at - newest.at : 0;
  return play.track == newest.track && play.artist == newest.artist && play.album == newest.album &&
         since < kRepeatAfterMs;
}

// A line cut short (the disk was full, the power went) would swallow the next entry.
bool ends_mid_line(const Path& file) {
  std::ifstream stream(file, std::ios::binary | std::ios::ate);
  if (!stream.is_open() || stream.tellg() <= 0) {
    return false;
  }
  stream.seekg(-1, std::ios::end);
  return stream.get() != '\n';
}

FileResult<void> append(const Path& file, const Play& play) {
  std::string line = ends_mid_line(file) ? "\n" : "";
  line.append(write_json(to_json(play))).append("\n");
  TRY(create_folder_for(file));
  TRY_ASSIGN(auto output, OutputFile::append_to(file));
  TRY(output.write(line));
  return output.close();
}

}  // namespace

History::History(Path file, std::optional<Play> last)
    : file_(std::move(file)), last_(std::move(last)) {}

std::optional<Play> History::last() const {
  const std::lock_guard lock(mutex_);
  return last_;
}

void History::record(Play play) {
  // Cut before it is compared, so that a long title sent again is seen to repeat.
  cut_texts(play);
  const std::lock_guard lock(mutex_);
  if (last_ && repeats(*last_, play)) {
    return;
  }
  if (const auto written = append(file_, play); !written) {
    kLog.warn("Could not write to the listening log: {}", written.error().message());
  }
  // Even when it was lost, so that the same track is not tried again at every change.
  last_ = std::move(play);
}

FileResult<void> History::clear() {
  const std::lock_guard lock(mutex_);
  std::error_code error;
  std::filesystem::remove(file_, error);
  if (error) {
    return std::unexpected(error);
  }
  last_.reset();
  return {};
}

std::vector<Play> read_history(const Path& file, std::size_t limit) {
  std::vector<Play> plays;
  if (limit == 0) {
    return plays;
  }
  const auto read = read_lines_backwards(file, [&](std::string_view line) {
    if (auto play = read_play(line)) {
      // A log written before texts were cut may hold titles of megabytes, which the view would
      // otherwise carry to the page whole.
      cut_texts(*play);
      plays.push_back(*std::move(play));
    }
    return plays.size() < limit;
  });
  if (!read) {
    return {};
  }
  return plays;
}

std::shared_ptr<History> open_history(Path file) {
  std::vector<Play> newest = read_history(file, 1);
  std::optional<Play> last;
  if (!newest.empty()) {
    last = std::move(newest.front());
  }
  return std::make_shared<History>(std::move(file), std::move(last));
}

void record_play(History& history, std::string track, std::optional<std::string> artist,
                 std::optional<std::string> album, std::optional<std::string> source,
                 std::uint64_t at) {
  history.record(Play{.at = at,
                      .track = std::move(track),
                      .artist = std::move(artist),
                      .album = std::move(album),
                      .source = std::move(source)});
}

void record_playing(History& history, const helix::UnitStatus& status, std::uint64_t at) {
  if (status.playing && status.track) {
    record_play(history, *status.track, status.artist, status.album, status.source, at);
  }
}

}  // namespace corvani::app
