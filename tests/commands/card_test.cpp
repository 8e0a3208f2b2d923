/*
 * Lists folders and plays files on a simulated unit's card through the page's commands, and
 * compares the answers with the requests the unit recorded. Listing leaves the session asleep,
 * while a play command wakes it even when it is refused. Paths outside the card, and B-series
 * units, are turned down before a request is made.
 */
#include <gmock/gmock.h>

#include "commands/unit_fixture.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Card = UnitCommandsTest;

TEST_F(Card, FilesListsAFolderByItsEncodedPath) {
  connect();
  for (const auto& [path, target, answer] : std::vector<std::array<std::string, 3>>{
           {"/sdcard/", "/getFiles?path=/sdcard",
            R"([{"name":"Music","kind":"folder"},{"name":"Podcasts","kind":"folder"},)"
            R"({"name":"notes.txt","kind":"file"}])"},
           {"/sdcard/Music/Café Séance", "/getFiles?path=/sdcard/Music/Caf%C3%A9%20S%C3%A9ance",
            R"([{"name":"01 Première.mp3","kind":"file"}])"},
       }) {
    // The rows share one unit, so the record is emptied to leave just this row's request. The
    // slash after "/sdcard/" is dropped, and "é" is sent as its two UTF-8 bytes, %C3%A9, while the
    // slashes inside a path stay as they are.
    unit().clear_record();
    EXPECT_EQ(answer_to(PageCall("helix_files", write_json(json_object({{"path", path}})))),
              answer);
    EXPECT_THAT(targets(), ElementsAre(target));
  }
  EXPECT_FALSE(woken());
}

TEST_F(Card, AListingMustBeAList) {
  connect();
  // This is valid JSON of the wrong shape, so the failure comes from the check for a list and not
  // from the parser.
  unit().add_fault(sim::Fault::body(R"({"files": []})"));
  EXPECT_EQ(
      answer_to(PageCall("helix_files", R"({"path": "/sdcard"})")),
      R"(failure:{"code":"badReply","message":"The Vevidoz sent a reply Corvani couldn't read."})");
}

TEST_F(Card, PlayFilePlaysWhatThePathNamesAndWakesTheSession) {
  connect();
  EXPECT_EQ(answer_to(PageCall("helix_play_file",
                               R"({"path": "/sdcard/Music/Salt Roads/02 Ropewalk.flac"})")),
            "null");
  EXPECT_THAT(targets(),
              ElementsAre("/playFile?path=/sdcard/Music/Salt%20Roads/02%20Ropewalk.flac"));
  EXPECT_TRUE(woken());
  EXPECT_EQ(unit().state().own.track()->title, "Ropewalk");
}

TEST_F(Card, PathsOffTheCardAndUnitsWithoutOneAreRefusedBeforeAnythingIsSent) {
  // "/sdcards/a.flac" shows that sharing the first letters with "/sdcard" isn't enough. The path
  // with "\n" holds a real line break, which the expected message shows as the JSON escape.
  for (const auto& [options, command, path, message] :
       std::vector<std::tuple<sim::Options, std::string, std::string, std::string>>{
           {{}, "helix_files", "/etc", R"(\"/etc\" is not a path on the SD card.)"},
           {{},
            "helix_files",
            "/sdcard/../etc",
            R"(\"/sdcard/../etc\" is not a path on the SD card.)"},
           {{},
            "helix_play_file",
            "/sdcards/a.flac",
            R"(\"/sdcards/a.flac\" is not a path on the SD card.)"},
           {{},
            "helix_play_file",
            "/sdcard/a\nb.flac",
            R"(\"/sdcard/a\nb.flac\" is not a path on the SD card.)"},
           {{.family = sim::Family::b2},
            "helix_files",
            "/sdcard",
            "Corvani can't do that on this Vevidoz yet."},
           {{.family = sim::Family::b3},
            "helix_play_file",
            "/sdcard/notes.txt",
            "Corvani can't do that on this Vevidoz yet."},
       }) {
    connect(options);
    EXPECT_EQ(answer_to(PageCall(command, write_json(json_object({{"path", path}})))),
              R"(failure:{"code":"invalid","message":")" + message + R"("})")
        << path;
    EXPECT_THAT(targets(), IsEmpty());
    EXPECT_EQ(woken(), command == "helix_play_file");
  }
}

}  // namespace
}  // namespace corvani::test
