/*
 * Checks where a download may be saved: first the path rules of SavePlaces and suggested_file_name
 * alone, then the choose commands as the page calls them, with a fake in place of the desktop's
 * dialogs. A choose command opens a dialog and stays unanswered until the test closes it. Closing
 * it hands the pick to the command, which answers the page and, for a picked path, records it in
 * the SavePlaces that the test and the commands' shared state have in common. So a test must
 * dispatch, close the dialog and read the answer in that order.
 */
#include "commands/saving.h"

#include <deque>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>

#include "commands/save_places.h"
#include "commands/unit_fixture.h"
#include "support/tasks.h"

namespace corvani::test {
namespace {

using commands::SavePlaces;

// The desktop's dialogs, closed by the test as a user would close them.
class FakeDialogs : public shell::FileDialogs {
 public:
  void pick_folder(Report report) override { open("folder", std::move(report)); }
  void pick_save_file(std::string suggested_name, Report report) override {
    // The suggested name becomes part of the kind, so one string tells both which dialog opened
    // and what it offered, as in "save 02 Ropewalk.flac".
    open("save " + suggested_name, std::move(report));
  }

  // Waits for the dialog that a command opened, closes it with what the user picked, from a
  // thread of its own as the window's would, and tells which dialog it was.
  std::string close_with(shell::Picked picked) {
    std::optional<std::pair<std::string, Report>> dialog;
    // The dialog may open only after dispatch has returned, so this polls. The lock is taken anew
    // for each look, which lets open() in between two of them.
    EXPECT_TRUE(eventually([&] {
      const std::lock_guard lock(mutex_);
      if (!open_.empty()) {
        dialog = std::move(open_.front());
        open_.pop_front();
      }
      return dialog.has_value();
    }));
    // EXPECT_TRUE notes the failure but lets the function run on, so an empty optional must be
    // caught before it is dereferenced.
    if (!dialog) {
      return "no dialog";
    }
    // The lambda refers to locals of this function, so the thread is joined before they go. The
    // report runs with mutex_ free, so a dialog opened from within it would not deadlock.
    std::thread([&] { dialog->second(std::move(picked)); }).join();
    return dialog->first;
  }

 private:
  void open(std::string kind, Report report) {
    const std::lock_guard lock(mutex_);
    open_.emplace_back(std::move(kind), std::move(report));
  }

  // Guards open_, since a dialog may be opened on another thread than the one that closes it.
  std::mutex mutex_;
  std::deque<std::pair<std::string, Report>> open_;
};

class Saving : public UnitCommandsTest {
 protected:
  Saving() {
    state_->put(places_);
    // The type is spelled out because the pointer's own type is FakeDialogs, while the commands
    // look for the interface.
    state_->put<shell::FileDialogs>(dialogs_);
  }

  // Makes the call, and gives which dialog it opened and what it answered once closed.
  std::pair<std::string, std::string> choose(PageCall call, shell::Picked picked) {
    // The answer can't be awaited here: the command gives it only after close_with has closed its
    // dialog.
    EXPECT_TRUE(dispatch(call));
    auto opened = dialogs_->close_with(std::move(picked));
    return {std::move(opened), shown(call.answer())};
  }

  bool allowed(const Path& destination) const {
    return places_->allowed_destination(path_to_utf8(destination)).has_value();
  }

  std::shared_ptr<SavePlaces> places_ = std::make_shared<SavePlaces>();
  std::shared_ptr<FakeDialogs> dialogs_ = std::make_shared<FakeDialogs>();
};

TEST(SavePlaces, OnlyTheChosenFileAndWhatLiesInsideTheChosenFolderAreAllowed) {
  SavePlaces places;
  // With nothing chosen yet, even the path that is chosen on the next line is refused.
  EXPECT_EQ(places.allowed_destination("/home/wren/Song.flac"), std::nullopt);
  places.set_save_file("/home/wren/Song.flac");
  places.set_save_folder("/home/wren/Music");
  // Doubled slashes, a closing slash and "." are tidied away, and the tidy path is what comes
  // back. A ".." is refused even where it would lead to the chosen file, as in Music/../Song.flac.
  // Folders compare by whole parts, so Musical is not inside Music, and the chosen folder is no
  // destination itself.
  for (const auto& [destination, written] :
       std::vector<std::pair<std::string, std::optional<std::string>>>{
           {"/home/wren/Song.flac", "/home/wren/Song.flac"},
           {"/home/wren//Song.flac/", "/home/wren/Song.flac"},
           {"/home/wren/./Song.flac", "/home/wren/Song.flac"},
           {"/home/wren/Other.flac", std::nullopt},
           {"home/wren/Song.flac", std::nullopt},
           {"/home/wren/Music/a.flac", "/home/wren/Music/a.flac"},
           {"/home/wren/Music/sub/new/a.flac", "/home/wren/Music/sub/new/a.flac"},
           {"/home/wren/Music/", std::nullopt},
           {"/home/wren/Music/..", std::nullopt},
           {"/home/wren/Music/../Song.flac", std::nullopt},
           {"/home/wren/Music/sub/../../a.flac", std::nullopt},
           {"/home/wren/Musical/a.flac", std::nullopt},
           {"/home/wren", std::nullopt},
           {"", std::nullopt},
       }) {
    const auto allowed = places.allowed_destination(destination);
    EXPECT_EQ(allowed ? std::optional(path_to_utf8(*allowed)) : std::nullopt, written)
        << destination;
  }
}

TEST(SavePlaces, TheSuggestedNameIsTheLastPartOfTheCardPath) {
  // Both kinds of slash divide the path, and a closing slash or "." is passed over, so
  // "/sdcard/Music/." gives "Music". A last part of ".." or no part at all gives "file". A byte
  // that is not valid UTF-8 turns into U+FFFD.
  for (const auto& [name, suggested] : std::vector<std::pair<std::string, std::string>>{
           {"/sdcard/Music/Song.flac", "Song.flac"},
           {"Song.flac", "Song.flac"},
           {R"(Music\Salt Roads\02 Ropewalk.flac)", "02 Ropewalk.flac"},
           {"/sdcard/Music/", "Music"},
           {"/sdcard/Music/.", "Music"},
           {"/sdcard/..", "file"},
           {"/", "file"},
           {"", "file"},
           {"/sdcard/Caf\xE9.flac", "Caf\uFFFD.flac"},
       }) {
    EXPECT_EQ(commands::suggested_file_name(name), suggested) << name;
  }
}

// The dialog that a call opened, and what the call answered.
using Chosen = std::pair<std::string, std::string>;

// The page's answer for a path: its text as JSON.
std::string answered(const Path& path) {
  // The JSON writer does the quoting, so a path with backslashes is escaped here just as in the
  // real answer.
  return write_json(Json(boost::json::string(path_to_utf8(path))));
}

TEST_F(Saving, AChosenFileBecomesAPlaceToSaveToAndACancelledChoiceChangesNothing) {
  const Path chosen = folder_ / "Ropewalk.flac";
  EXPECT_EQ(choose(PageCall("helix_choose_file", R"({"name": "/sdcard/Music/02 Ropewalk.flac"})"),
                   chosen),
            (Chosen{"save 02 Ropewalk.flac", answered(chosen)}));
  EXPECT_TRUE(allowed(chosen));

  // A cancelled dialog answers null and leaves the earlier choice in force.
  EXPECT_EQ(choose(PageCall("helix_choose_file", R"({"name": ""})"), std::nullopt),
            (Chosen{"save file", "null"}));
  EXPECT_TRUE(allowed(chosen));

  const Path other = folder_ / "Other.flac";
  choose(PageCall("helix_choose_file", R"({"name": "Other.flac"})"), other);
  EXPECT_TRUE(allowed(other));
  // Only one file is allowed at a time: the new choice takes the place of the old one.
  EXPECT_FALSE(allowed(chosen));
}

TEST_F(Saving, AChosenFolderBecomesAPlaceToSaveInto) {
  EXPECT_EQ(choose(PageCall("helix_choose_folder"), folder_.path()),
            (Chosen{"folder", answered(folder_.path())}));
  EXPECT_TRUE(allowed(folder_ / "Salt Roads" / "01 Low Tide at Kell.flac"));
  EXPECT_FALSE(allowed(folder_.path()));

  EXPECT_EQ(choose(PageCall("helix_choose_folder"), std::nullopt), (Chosen{"folder", "null"}));
  EXPECT_TRUE(allowed(folder_ / "a.flac"));
}

TEST_F(Saving, APlaceThatIsNoLocalPathIsRefused) {
  const std::string elsewhere = "The place picked is not on this computer.";
  // A pick has three outcomes: a path, nullopt for a cancelled dialog, or an error text, which
  // ends up inside the refusal.
  EXPECT_EQ(
      choose(PageCall("helix_choose_folder"), std::unexpected(elsewhere)).second,
      R"(failure:{"code":"invalid","message":"Couldn't use that folder: )" + elsewhere + R"("})");
  EXPECT_EQ(
      choose(PageCall("helix_choose_file", R"({"name": "a.flac"})"), std::unexpected(elsewhere))
          .second,
      R"(failure:{"code":"invalid","message":"Couldn't use that place: )" + elsewhere + R"("})");
  EXPECT_FALSE(allowed(folder_ / "a.flac"));
}

TEST_F(Saving, TheDialogsNeedNoUnit) {
  // With no unit, targets() would be empty whatever the commands did, so one is connected to give
  // the checks below their meaning.
  connect();
  choose(PageCall("helix_choose_folder"), folder_.path());
  EXPECT_THAT(targets(), testing::IsEmpty());
  EXPECT_FALSE(woken());
}

}  // namespace
}  // namespace corvani::test
