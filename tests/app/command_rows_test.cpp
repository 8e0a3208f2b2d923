/*
 * Sends page calls, by name and JSON text, through the command dispatcher and compares each
 * answer, rendered as one string, with the text expected. The fixture joins the history, update
 * and app rows into one table and puts the objects they draw on into a shared state, so a test can
 * change such an object and see it in an answer, or make a call and then look at the object. The
 * last test needs no fixture: it walks the whole command table and checks names and where commands
 * run.
 */
#include <cstdlib>
#include <set>

#include <gmock/gmock.h>

#include "app/app_commands.h"
#include "app/history/commands.h"
#include "app/keep_in_tray.h"
#include "app/media_keys.h"
#include "app/updates/commands.h"
#include "commands/dispatcher.h"
#include "commands/page_call.h"
#include "support/temp_folder.h"

namespace corvani::app {
namespace {

using corvani::test::PageCall;
using corvani::test::shown;
using testing::StartsWith;

// The page's calls, through the dispatcher, to the rows that the application adds to its table.
class CommandRows : public testing::Test {
 protected:
  CommandRows() {
    for (const auto* rows : {&history_commands(), &update_commands(), &app_commands()}) {
      table_.insert(table_.end(), rows->begin(), rows->end());
    }
    // The state shares `history_` and `keep_` with the fixture, so the commands and the test's own
    // checks work on the same objects.
    state_->put(history_);
    state_->put(std::make_shared<PendingUpdate>());
    state_->put(std::make_shared<UpdateHost>(
        UpdateHost{.data_folder = [this] { return FileResult<Path>(folder_.path()); }}));
    state_->put(keep_);
    state_->put(std::make_shared<MediaKeys>(nullptr));
  }

  // Without arguments the call carries an empty object. A success reads as its bare JSON, a
  // failure as "failure:" followed by its JSON.
  std::string answer_to(std::string name, std::string_view arguments = "{}") {
    PageCall call(std::move(name), arguments);
    EXPECT_TRUE(commands::dispatch_invoke(table_, {&runtime_, state_}, call.take()));
    return shown(call.answer());
  }

  // Members are built from the top down and destroyed in reverse, so the folder is there before
  // the history takes its path and goes only after it.
  corvani::test::TempFolder folder_;
  std::shared_ptr<History> history_ = open_history(folder_ / "listening-log.jsonl");
  std::shared_ptr<KeepInTray> keep_ = std::make_shared<KeepInTray>();
  commands::CommandTable table_;
  std::shared_ptr<commands::SharedState> state_ = std::make_shared<commands::SharedState>();
  Runtime runtime_;  // Last, so that no task outlives what it uses.
};

TEST_F(CommandRows, TheHistoryIsListedAndCleared) {
  for (std::uint64_t at = 1; at <= 3; ++at) {
    record_play(*history_, "Song " + std::to_string(at), "Band", std::nullopt, "cd", at);
  }
  EXPECT_EQ(answer_to("helix_history", R"({"limit": 2})"),
            R"([{"at":3,"track":"Song 3","artist":"Band","album":null,"source":"cd"},)"
            R"({"at":2,"track":"Song 2","artist":"Band","album":null,"source":"cd"}])");
  // A null limit means the same as none at all.
  EXPECT_EQ(answer_to("helix_history", R"({"limit": null})"), answer_to("helix_history"));
  EXPECT_THAT(answer_to("helix_history", R"({"limit": -1})"),
              StartsWith("failure:\"invalid args `limit` for command `helix_history`: "));

  EXPECT_EQ(answer_to("helix_clear_history"), "null");
  EXPECT_EQ(answer_to("helix_history"), "[]");
  // The clear above has deleted the log, which frees its path for a folder. As that folder isn't
  // empty, the next clear can't remove it.
  std::filesystem::create_directories(folder_ / "listening-log.jsonl/in the way");
  EXPECT_EQ(answer_to("helix_clear_history"),
            R"(failure:{"code":"invalid","message":"The history couldn't be cleared: )"
            R"(Directory not empty"})");
}

// The failure is a plain JSON string here, not an object with a code and a message as the
// history's is.
TEST_F(CommandRows, UpdateFailuresAreTheirTextAlone) {
  EXPECT_EQ(answer_to("app_updates_enabled"), "false");
  EXPECT_EQ(answer_to("app_update_stalled"), "null");
  EXPECT_EQ(answer_to("app_check_update"),
            R"(failure:"This build of Corvani does not check for updates.")");
  EXPECT_EQ(answer_to("app_install_update"),
            R"(failure:"There is no update waiting to be installed. Check again.")");
}

TEST_F(CommandRows, KeepInTrayTakesThePagesPreference) {
  EXPECT_EQ(answer_to("app_keep_in_tray", R"({"keep": false})"), "null");
  EXPECT_FALSE(keep_->keep);
  EXPECT_EQ(answer_to("app_keep_in_tray", R"({"keep": true})"), "null");
  EXPECT_TRUE(keep_->keep);
  // A value of the wrong type is quoted in the failure, with its quotes escaped because the
  // failure is itself JSON text.
  EXPECT_EQ(answer_to("app_keep_in_tray", R"({"keep": "no"})"),
            R"(failure:"invalid args `keep` for command `app_keep_in_tray`: expected true or )"
            R"(false, found \"no\"")");
  EXPECT_EQ(answer_to("helix_media_keys"),
            R"(failure:"invalid args `enabled` for command `helix_media_keys`: command )"
            R"(helix_media_keys missing required key enabled")");
  // Still true from the last good call: the refused "no" changed nothing.
  EXPECT_TRUE(keep_->keep);
}

TEST_F(CommandRows, TheLogTailIsReadFromTheLogFolder) {
  setenv("XDG_STATE_HOME", folder_.path().c_str(), 1);
  // No log has been written yet, which gives an empty list and not a failure.
  EXPECT_EQ(answer_to("app_log_tail"), "[]");
  const Path log = folder_ / "com.dwensile.corvani" / "logs" / "Corvani.log";
  ASSERT_TRUE(create_folder_for(log));
  // The blank second line must not appear in the answer.
  ASSERT_TRUE(write_file(log, "[2026-01-31][09:05:07][corvani_lib][INFO] One\n\n"));
  EXPECT_EQ(answer_to("app_log_tail"), R"(["[2026-01-31][09:05:07][corvani_lib][INFO] One"])");
}

// The nine that touch nothing slower than memory and local files run where the page's call came
// in; every other command runs as a task of its own.
TEST(CommandTable, HoldsEachCommandOnceAndRunsOnlyTheQuickOnesInPlace) {
  std::set<std::string_view> names;
  std::set<std::string_view> in_place;
  for (const commands::Command& command : command_table()) {
    // The insertion reports false for a name already in the set, so a duplicate fails under its
    // own name.
    EXPECT_TRUE(names.insert(command.name).second) << command.name;
    if (command.runs == commands::Runs::caller) {
      in_place.insert(command.name);
    }
  }
  // The match is exact in both directions: a command that starts or stops running in the caller
  // has to be added or removed here too.
  EXPECT_THAT(in_place, testing::UnorderedElementsAre(
                            "helix_rescan", "helix_snapshot", "helix_media_keys", "helix_history",
                            "helix_clear_history", "app_update_stalled", "app_updates_enabled",
                            "app_keep_in_tray", "app_log_tail"));
}

}  // namespace
}  // namespace corvani::app
