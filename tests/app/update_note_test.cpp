/*
 * Checks the note that tells the next start how an installation ended. An attempt writes the old
 * and the new version into the data folder; the next start takes the note, compares it with the
 * running version, logs the outcome and removes the file. Only an update that did not take is
 * returned, as the version that was wanted.
 */
#include <gmock/gmock.h>

#include "app/updates/attempt_note.h"
#include "app/updates/commands.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace corvani::app {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(UpdateNote, TheNextStartLearnsWhetherTheInstallationTook) {
  const struct {
    std::string note;
    std::string running;
    std::optional<std::string> stalled;
    std::vector<std::string> log;
  } cases[] = {
      {"1.0.0 1.1.0",
       "1.1.0",
       std::nullopt,
       {"[corvani_lib::updates][INFO] Updated to Corvani 1.1.0."}},
      {"1.0.0 1.1.0",
       "1.0.0",
       "1.1.0",
       {"[corvani_lib::updates][WARN] The update to Corvani 1.1.0 didn't install: this is still "
        "1.0.0."}},
      {"1.0.0 1.0.0",
       "1.0.0",
       std::nullopt,
       {"[corvani_lib::updates][INFO] Updated to Corvani 1.0.0."}},
      {"1.0.0 1.1.0\r\n",
       "1.0.0",
       "1.1.0",
       {"[corvani_lib::updates][WARN] The update to Corvani 1.1.0 didn't install: this is still "
        "1.0.0."}},
      {"1.0.0", "1.0.0", std::nullopt, {}},
      {"\xff\xfe 1.1.0", "1.0.0", std::nullopt, {}},
  };
  // The running version is compared with the second one in the note. Running 1.0.0 after "1.0.0
  // 1.1.0" gives back 1.1.0 as stalled, while "1.0.0 1.0.0" counts as updated although nothing
  // changed. A line break at the end is ignored; a note with one version, or with bytes that are
  // not UTF-8, yields neither a result nor a log line.
  for (const auto& [note, running, stalled, log] : cases) {
    SCOPED_TRACE(note);
    const test::TempFolder folder;
    ASSERT_TRUE(write_file(folder / "update-attempt", note));
    const test::LogCapture capture;
    EXPECT_EQ(take_stalled_update(folder.path(), running), stalled);
    EXPECT_EQ(capture.lines(), log);
    // The note goes even when it could not be understood, so no outcome is reported twice.
    EXPECT_FALSE(std::filesystem::exists(folder / "update-attempt"));
  }
}

TEST(UpdateNote, IsWrittenWithItsFolder) {
  const test::TempFolder folder;
  // The "data" folder does not exist yet; writing the note has to create it.
  note_update_attempt(folder / "data", "1.0.0", "1.1.0");
  EXPECT_EQ(read_file(folder / "data/update-attempt").value_or(""), "1.0.0 1.1.0");
  forget_update_attempt(folder / "data");
  EXPECT_FALSE(std::filesystem::exists(folder / "data/update-attempt"));
}

TEST(UpdateNote, WithoutANoteOrAFolderNothingStalled) {
  const test::TempFolder folder;
  const test::LogCapture capture;
  EXPECT_EQ(app_update_stalled({.data_folder = [&] { return FileResult<Path>(folder.path()); }}),
            std::nullopt);
  // A data folder that cannot be determined is treated like one without a note: nothing stalled,
  // and nothing logged.
  EXPECT_EQ(app_update_stalled({.data_folder =
                                    [] {
                                      return FileResult<Path>(std::unexpected(
                                          std::make_error_code(std::errc::io_error)));
                                    }}),
            std::nullopt);
  EXPECT_THAT(capture.lines(), IsEmpty());
}

}  // namespace
}  // namespace corvani::app
