#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/history/play.h"
#include "base/files.h"
#include "helix/clock.h"
#include "helix/status.h"

namespace corvani::app {

// The listening log, "listening-log.jsonl": one `Play` a line, oldest first, only ever appended to.
// Shared by the session's change listener, which records, and the commands, which read and clear.
class History {
 public:
  History(Path file, std::optional<Play> last);

  const Path& file() const { return file_; }
  std::optional<Play> last() const;

  // Appends `play`, unless it repeats the newest entry within half an hour. Each of its texts is
  // cut, between characters, to its first 1,000 characters.
  void record(Play play);

  // Deletes the log. A log that was not there is cleared all the same.
  FileResult<void> clear();

 private:
  Path file_;
  // Held while a line is appended, so that lines never interleave and a clearing waits for it.
  mutable std::mutex mutex_;
  std::optional<Play> last_;
};

// The newest entries, newest first, at most `limit` of them. Damaged lines are passed over, and
// only as much of the log is read as it takes to find them. A log that cannot be read has none.
std::vector<Play> read_history(const Path& file, std::size_t limit);

std::shared_ptr<History> open_history(Path file);

void record_play(History& history, std::string track, std::optional<std::string> artist,
                 std::optional<std::string> album, std::optional<std::string> source,
                 std::uint64_t at = helix::now_millis());

// For each new status of the session, whatever its phase: records the track when the unit says
// that it is playing one.
void record_playing(History& history, const helix::UnitStatus& status,
                    std::uint64_t at = helix::now_millis());

}  // namespace corvani::app
