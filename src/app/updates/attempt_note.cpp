/*
 * Writes, removes and reads back a small note that lets one start of the program learn how the
 * previous installation ended. The note is written before installing and removed when a failure is
 * already known, so one found at the next start belongs to an installation whose end was not seen.
 */
#include "app/updates/attempt_note.h"

#include "base/log.h"
#include "base/text.h"

namespace corvani::app {
namespace {

constexpr Log kLog("corvani_lib::updates");
constexpr std::string_view kNoteName = "update-attempt";

}  // namespace

void note_update_attempt(const Path& data_folder, std::string_view running_version,
                         std::string_view next_version) {
  const std::string note = std::string(running_version).append(" ").append(next_version);
  if (const auto written = replace_file(data_folder / kNoteName, note); !written) {
    kLog.warn("Could not note the update being installed: {}", written.error().message());
  }
}

void forget_update_attempt(const Path& data_folder) {
  std::error_code ignored;
  // With an error code the removal does not throw, and a note that is not there is no problem.
  std::filesystem::remove(data_folder / kNoteName, ignored);
}

std::optional<std::string> take_stalled_update(const Path& data_folder,
                                               std::string_view running_version) {
  const auto note = read_file(data_folder / kNoteName);
  if (!note) {
    return std::nullopt;
  }
  // Removed before its text is checked, so a damaged note goes too and no note is reported twice.
  forget_update_attempt(data_folder);
  if (!is_valid_utf8(*note)) {
    return std::nullopt;
  }
  const std::string_view text = trim(*note);
  // The first blank divides the two versions, so the writer's version must not contain one.
  const auto blank = text.find(' ');
  if (blank == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view writer = text.substr(0, blank);
  const std::string_view next = text.substr(blank + 1);
  // The note "1.0.0 1.1.0" read by 1.0.0 gives "1.1.0", as the old version is still running; read
  // by 1.1.0 it gives nothing. Installing the same version again does not count as stalled.
  if (writer == running_version && next != running_version) {
    kLog.warn("The update to Corvani {} didn't install: this is still {}.", next, running_version);
    return std::string(next);
  }
  kLog.info("Updated to Corvani {}.", running_version);
  return std::nullopt;
}

}  // namespace corvani::app
