/*
 * Downloads files from a simulated unit's card into a temporary folder and checks what reaches the
 * disk, what is refused and what is left after a failure. The fixture shares one SavePlaces object
 * with the application state, and a test names the allowed folder or file there before it asks for
 * a download. Saved bytes are compared with those the simulator makes up for the same file.
 * Listing the folder afterwards shows whether a partial file stayed behind, and the recorded
 * targets show what the unit was asked.
 */
#include <map>

#include <gmock/gmock.h>
#include <sys/mount.h>

#include "base/scope_exit.h"
#include "commands/save_places.h"
#include "commands/unit_fixture.h"
#include "helix/client/probe.h"
#include "sim/state/files.h"
#include "support/heap_use.h"
#include "support/tasks.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::size_t kMiB = 1024 * 1024;
const std::string kRopewalk = "/sdcard/Music/Salt Roads/02 Ropewalk.flac";

class CardDownload : public UnitCommandsTest {
 protected:
  // The state gets the same shared object that the tests keep, so a place set later through
  // `places_` is seen by the commands. Member initialisers run before this body, so `places_`
  // already exists.
  CardDownload() { state_->put(places_); }

  static PageCall download(const std::string& path, const Path& destination) {
    return PageCall("helix_download",
                    write_json(json_object({{"path", path}, {"dest", path_to_utf8(destination)}})));
  }

  // A file on the unit's card, whose bytes are made up as they are sent.
  sim::FileNode put_on_card(std::string name, std::size_t size) {
    // The file goes to the top of the card, so its path is "/sdcard/" and the name. The returned
    // copy lets a test work out the expected bytes with sim::file_bytes.
    sim::FileNode file{.name = std::move(name), .size = size};
    unit().change([&](sim::State& state) { state.card.children.push_back(file); });
    return file;
  }

  std::string card_bytes(const std::string& path) const {
    // The state is kept in a local because `file` points into it.
    const sim::State state = unit_->state();
    // Dropping 7 characters removes "/sdcard" and keeps the slash: "/sdcard/Long.flac" is looked
    // up as "/Long.flac". A path shorter than that would make substr throw.
    const auto* file = state.card.find(std::string_view(path).substr(7));
    return file ? sim::file_bytes(*file, 0, file->size) : "";
  }

  // Every file below the folder, by its path inside it, with its size.
  static std::map<std::string, std::uintmax_t> files_in(const Path& folder) {
    std::map<std::string, std::uintmax_t> found;
    // Folders are walked but not listed, so an empty folder leaves no trace in the result. Tests
    // that care about folders check them with exists().
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        found[path_to_utf8(entry.path().lexically_relative(folder))] = entry.file_size();
      }
    }
    return found;
  }

  std::shared_ptr<commands::SavePlaces> places_ = std::make_shared<commands::SavePlaces>();
  TempFolder saves_;
};

TEST_F(CardDownload, AFileIsSavedIntoTheChosenFolderAndFoldersAreMadeOnTheWay) {
  connect();
  places_->set_save_folder(saves_.path());
  const Path destination = saves_ / "sub" / "new" / "Ropewalk.flac";
  // The answer is the number of bytes saved, the same 49152 that the folder listing shows below.
  EXPECT_EQ(answer_to(download(kRopewalk, destination)), "49152");
  EXPECT_THAT(targets(), ElementsAre("/sdcard/Music/Salt%20Roads/02%20Ropewalk.flac"));
  EXPECT_EQ(read_file(destination).value(), card_bytes(kRopewalk));
  EXPECT_EQ(files_in(saves_.path()),
            (std::map<std::string, std::uintmax_t>{{"sub/new/Ropewalk.flac", 49152}}));
  EXPECT_FALSE(woken());
}

TEST_F(CardDownload, AFileIsSavedUnderTheLongestNameThatAFileMayHave) {
  connect();
  places_->set_save_folder(saves_.path());
  std::string name = "02 Ropewalk ";
  // The limit is in bytes, and "ö" takes two in UTF-8. The 12 bytes at the start grow by 119
  // letters to 250, and ".flac" makes 255, the longest name common Linux file systems take. A
  // partial file named by adding a suffix to this name would not fit.
  while (name.size() < 250) {
    name += "ö";
  }
  name += ".flac";
  ASSERT_EQ(name.size(), 255U);
  EXPECT_EQ(answer_to(download(kRopewalk, saves_ / path_from_utf8(name))), "49152");
  EXPECT_EQ(files_in(saves_.path()), (std::map<std::string, std::uintmax_t>{{name, 49152}}));
}

TEST_F(CardDownload, TheChosenFileIsReplacedWhole) {
  connect();
  const Path destination = saves_ / "Ropewalk.flac";
  ASSERT_TRUE(write_file(destination, "what was there"));
  places_->set_save_file(destination);
  // The slash after the card path and the "." in the destination are both tolerated: the
  // destination still counts as the chosen file although it is spelled differently.
  EXPECT_EQ(answer_to(download(kRopewalk + "/", saves_ / "." / "Ropewalk.flac")), "49152");
  EXPECT_EQ(read_file(destination).value(), card_bytes(kRopewalk));
  EXPECT_EQ(files_in(saves_.path()).size(), 1U);
}

TEST_F(CardDownload, RefusalsComeBeforeAnythingIsSentOrWritten) {
  // This folder is named but never created, so the last check of the test can tell whether a
  // refused download made it.
  places_->set_save_folder(saves_ / "chosen");
  const Path inside = saves_ / "chosen" / "a.flac";
  const std::string elsewhere = "Corvani can only save to a place you chose.";
  // Where to write is asked before anything else.
  EXPECT_EQ(answer_to(download(kRopewalk, saves_ / "a.flac")),
            R"(failure:{"code":"invalid","message":")" + elsewhere + R"("})");
  // With an allowed destination the missing connection is the next thing reported. The call above
  // lacked a unit too, yet was answered about its destination.
  EXPECT_EQ(answer_to(download(kRopewalk, inside)),
            R"(failure:{"code":"notConnected","message":"Not connected to a Vevidoz."})");

  // The chosen folder can't itself be the destination, and "chosen/../a.flac" begins with the
  // chosen folder but ends up beside it. The quotes in the messages carry backslashes because they
  // are compared as JSON text.
  for (const auto& [options, path, destination, message] :
       std::vector<std::tuple<sim::Options, std::string, Path, std::string>>{
           {{}, kRopewalk, saves_ / "chosen", elsewhere},
           {{}, kRopewalk, saves_ / "chosen" / ".." / "a.flac", elsewhere},
           {{}, "/sdcard/", inside, "That is the card itself, not a file."},
           {{}, "/etc/passwd", inside, R"(\"/etc/passwd\" is not a path on the SD card.)"},
           {{},
            "/sdcard/../etc/passwd",
            inside,
            R"(\"/sdcard/../etc/passwd\" is not a path on the SD card.)"},
           {{.family = sim::Family::b3},
            kRopewalk,
            inside,
            "Corvani can't do that on this Vevidoz yet."},
       }) {
    connect(options);
    EXPECT_EQ(answer_to(download(path, destination)),
              R"(failure:{"code":"invalid","message":")" + message + R"("})")
        << path << " " << destination;
    EXPECT_THAT(targets(), IsEmpty());
  }
  EXPECT_THAT(files_in(saves_.path()), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(saves_ / "chosen"));
}

TEST_F(CardDownload, AnErrorAnswerWritesNothing) {
  connect();
  places_->set_save_folder(saves_.path());
  EXPECT_EQ(
      answer_to(download("/sdcard/Music/missing.flac", saves_ / "sub" / "missing.flac")),
      R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 404)."})");
  EXPECT_THAT(files_in(saves_.path()), IsEmpty());
  // The folder "sub" would be missing from files_in() even if it had been made, so it is checked
  // by itself. Folders on the way must wait until the unit has answered with the file.
  EXPECT_FALSE(std::filesystem::exists(saves_ / "sub"));
}

TEST_F(CardDownload, ACutConnectionLeavesWhatStoodThereAndNoPart) {
  connect();
  const Path destination = saves_ / "Ropewalk.flac";
  ASSERT_TRUE(write_file(destination, "what was there"));
  places_->set_save_file(destination);
  unit().add_fault(sim::Fault::cut_short().only("Ropewalk"));
  EXPECT_EQ(answer_to(download(kRopewalk, destination)),
            R"(failure:{"code":"unreachable","message":"The Vevidoz did not answer."})");
  // Part of the new file has arrived by the time the connection breaks, so the old text survives
  // only if the destination is left alone until the download is complete.
  EXPECT_EQ(read_file(destination).value(), "what was there");
  EXPECT_EQ(files_in(saves_.path()).size(), 1U);
  // Only once: the unit may have sent part of the file already.
  EXPECT_EQ(targets().size(), 1U);
}

TEST_F(CardDownload, AFullDiskIsToldAndLeavesWhatStoodThereAndNoPart) {
  connect();
  const Path disk = saves_ / "disk";
  std::filesystem::create_directory(disk);
  // Mounting needs the privilege to do so; without it the test fails here instead of passing on a
  // disk with room to spare.
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k"), 0) << std::strerror(errno);
  // Runs when the test body ends, also after a failed ASSERT, and so before the fixture's `saves_`
  // is destroyed. MNT_DETACH lets the unmount go through even if a file there is still open.
  const ScopeExit unmount([&] { ::umount2(disk.c_str(), MNT_DETACH); });
  const Path destination = disk / "Long.flac";
  ASSERT_TRUE(write_file(destination, "what was there"));
  places_->set_save_folder(disk);
  // 2 MiB is eight times the 256 KiB of the disk, so the space runs out partway through the file.
  put_on_card("Long.flac", 2 * kMiB);

  EXPECT_EQ(
      answer_to(download("/sdcard/Long.flac", destination)),
      R"(failure:{"code":"invalid","message":"Couldn't save the file: No space left on device"})");
  EXPECT_EQ(read_file(destination).value(), "what was there");
  EXPECT_EQ(files_in(disk).size(), 1U);
}

// A long file goes to the disk as it comes: the download never holds more than a small part of it.
TEST_F(CardDownload, ALongFileIsNeverHeldWhole) {
  connect();
  places_->set_save_folder(saves_.path());
  constexpr std::size_t kLong = 64 * kMiB;
  put_on_card("Long.flac", kLong);
  // Measured after the file is on the card, so that what the test set up counts towards the
  // baseline. The peak may then exceed it by less than 8 MiB while 64 MiB pass through.
  const std::size_t before = heap_in_use();
  reset_heap_peak();
  EXPECT_EQ(answer_to(download("/sdcard/Long.flac", saves_ / "Long.flac")), std::to_string(kLong));
  EXPECT_LT(heap_peak_since_reset() - before, 8 * kMiB);
  EXPECT_EQ(std::filesystem::file_size(saves_ / "Long.flac"), kLong);
}

// The unit holds the long file after its first 8 MiB until the test lets it go on. By then those
// have reached the disk, and the unit's other requests go on beside the download; a second
// download waits for the first.
TEST_F(CardDownload, ADownloadStreamsToTheDiskBesideTheUnitsOtherRequests) {
  connect();
  places_->set_save_folder(saves_.path());
  const auto long_file = put_on_card("Long.flac", 24 * kMiB);
  const auto short_file = put_on_card("Short.flac", 1024);
  constexpr std::size_t kHeld = 8 * kMiB;
  unit().add_fault(sim::Fault::stall(kHeld).only("Long.flac"));

  PageCall first = download("/sdcard/Long.flac", saves_ / "Long.flac");
  ASSERT_TRUE(dispatch(first));
  // The sole file must have exactly the 8 MiB that were let through. Its name isn't checked here;
  // the next check shows that it isn't yet the final one.
  ASSERT_TRUE(eventually([&] {
    const auto files = files_in(saves_.path());
    return files.size() == 1 && files.begin()->second == kHeld;
  }));
  EXPECT_FALSE(std::filesystem::exists(saves_ / "Long.flac"));

  PageCall second = download("/sdcard/Short.flac", saves_ / "Short.flac");
  ASSERT_TRUE(dispatch(second));
  // The long file is still held at this point, so this listing and the status below could not
  // finish if they had to wait for the download.
  EXPECT_THAT(answer_to(PageCall("helix_files", R"({"path": "/sdcard"})")),
              testing::HasSubstr(R"({"name":"Long.flac","kind":"file"})"));
  EXPECT_TRUE(run(helix::fetch_status(session().client(), address())));
  // "/sdcard/Short.flac" is absent although the second download was dispatched before the listing.
  EXPECT_THAT(targets(), ElementsAre("/sdcard/Long.flac", "/getFiles?path=/sdcard", "/getStatus"));

  // Taken before the release, so a request received later than this can't have been sent while the
  // first download was held. Taken afterwards, it could fall behind the second request and fail
  // the comparison.
  const auto released = std::chrono::steady_clock::now();
  unit().release_stalled();
  // 24 MiB is 24 × 1024 × 1024 = 25165824 bytes: the held download goes on to its full length.
  EXPECT_EQ(shown(first.answer()), "25165824");
  EXPECT_EQ(shown(second.answer()), "1024");
  const auto requests = unit().requests();
  ASSERT_EQ(requests.back().target, "/sdcard/Short.flac");
  EXPECT_GT(requests.back().received, released);
  EXPECT_EQ(read_file(saves_ / "Long.flac").value(), sim::file_bytes(long_file, 0, long_file.size));
  EXPECT_EQ(read_file(saves_ / "Short.flac").value(),
            sim::file_bytes(short_file, 0, short_file.size));
}

}  // namespace
}  // namespace corvani::test
