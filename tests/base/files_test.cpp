#include "base/files.h"

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "support/heap_use.h"
#include "support/temp_folder.h"

namespace corvani {
namespace {

TEST(Files, AFailedReplacementLeavesTheOldContent) {
  const test::TempFolder folder;
  const Path file = folder / path_from_utf8("Zoë/new/state.json");
  ASSERT_TRUE(replace_file(file, "first"));
  ASSERT_TRUE(replace_file(file, "second"));

  std::filesystem::create_symlink("/dev/full", Path(file).replace_extension("json.tmp"));
  EXPECT_EQ(replace_file(file, "third").error(), std::errc::no_space_on_device);
  EXPECT_EQ(read_file(file).value(), "second");
  EXPECT_FALSE(std::filesystem::exists(
      std::filesystem::symlink_status(Path(file).replace_extension("json.tmp"))));
}

// What a folder holds, each file with its content.
std::map<std::string, std::string> contents(const Path& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    found[path_to_utf8(entry.path().filename())] = read_file(entry.path()).value();
  }
  return found;
}

TEST(Files, AReplacementTakesThePlaceOfTheOldFileOnlyOnceItIsFinished) {
  const test::TempFolder folder;
  const Path file = folder / "song.flac";
  ASSERT_TRUE(write_file(file, "old"));
  // Someone else's file, where a part would go.
  ASSERT_TRUE(write_file(folder / "song.flac.part", "theirs"));

  {
    auto abandoned = FileReplacement::begin(file);
    ASSERT_TRUE(abandoned);
    ASSERT_TRUE(abandoned->write("half of the"));
    EXPECT_EQ(read_file(file).value(), "old");
  }
  EXPECT_EQ(contents(folder.path()), (std::map<std::string, std::string>{
                                         {"song.flac", "old"}, {"song.flac.part", "theirs"}}));

  auto finished = FileReplacement::begin(file);
  ASSERT_TRUE(finished);
  ASSERT_TRUE(finished->write("new "));
  ASSERT_TRUE(finished->write("content"));
  ASSERT_TRUE(finished->finish());
  EXPECT_EQ(contents(folder.path()),
            (std::map<std::string, std::string>{{"song.flac", "new content"},
                                                {"song.flac.part", "theirs"}}));

  EXPECT_EQ(FileReplacement::begin(folder / "missing" / "song.flac").error(),
            std::errc::no_such_file_or_directory);
}

// A name of 255 bytes, as long as one may be, that a cut at a whole number of bytes would split
// in the middle of a character.
std::string longest_name() {
  std::string name = "Ropewalk";
  for (int i = 0; i < 120; ++i) {
    name += "é";
  }
  return name + "xy.flac";
}

TEST(Files, APartOfAFileWithTheLongestNameFitsBesideIt) {
  const test::TempFolder folder;
  const std::string name = longest_name();
  ASSERT_EQ(name.size(), 255U);
  const Path file = folder / path_from_utf8(name);
  ASSERT_TRUE(write_file(file, "old"));

  // The stem is cut between two characters, and the numbers still keep two parts apart.
  std::string kept = "Ropewalk";
  for (int i = 0; i < 117; ++i) {
    kept += "é";
  }
  auto begun = FileReplacement::begin(file);
  ASSERT_TRUE(begun) << begun.error().message();
  std::optional<FileReplacement> first(*std::move(begun));
  auto second = FileReplacement::begin(file);
  ASSERT_TRUE(second) << second.error().message();
  EXPECT_EQ(contents(folder.path()), (std::map<std::string, std::string>{
                                         {name, "old"},
                                         {kept + "é.flac.part", ""},
                                         {kept + ".flac.1.part", ""},
                                     }));

  ASSERT_TRUE(second->write("new"));
  ASSERT_TRUE(second->finish());
  first.reset();
  EXPECT_EQ(contents(folder.path()), (std::map<std::string, std::string>{{name, "new"}}));
}

TEST(Files, ReadingSaysWhyItFailed) {
  const test::TempFolder folder;
  EXPECT_EQ(read_file(folder / "missing").error(), std::errc::no_such_file_or_directory);
  EXPECT_EQ(read_file(folder.path()).error(), std::errc::is_a_directory);
}

TEST(Files, LinesAreReadBackwardsAsFarAsAsked) {
  const test::TempFolder folder;
  const std::string long_line(200 * 1024, 'x');
  for (const auto& [content, lines] :
       std::initializer_list<std::pair<std::string, std::vector<std::string>>>{
           {"", {}},
           {"one", {"one"}},
           {"one\n", {"one"}},
           {"one\r\ntwo\r\r\n", {"two\r", "one"}},
           {"\n", {""}},
           {"one\n\nthree", {"three", "", "one"}},
           {"first\n" + long_line + "\r\nlast", {"last", long_line, "first"}},
           {long_line + "\nlast\n", {"last", long_line}},
           {"first\n" + long_line + "\nlast\n", {"last", long_line, "first"}},
       }) {
    ASSERT_TRUE(write_file(folder / "lines", content));
    std::vector<std::string> read;
    ASSERT_TRUE(read_lines_backwards(folder / "lines", [&](std::string_view line) {
      read.emplace_back(line);
      return true;
    }));
    EXPECT_EQ(read, lines) << content.substr(0, 20);
  }

  std::vector<std::string> read;
  ASSERT_TRUE(read_lines_backwards(folder / "lines", [&](std::string_view line) {
    read.emplace_back(line);
    return read.size() < 2;
  }));
  EXPECT_EQ(read, (std::vector<std::string>{"last", long_line}));

  const auto ignore = [](std::string_view) { return true; };
  EXPECT_EQ(read_lines_backwards(folder / "missing", ignore).error(),
            std::errc::no_such_file_or_directory);
  EXPECT_FALSE(read_lines_backwards(folder.path(), ignore));
}

// A power cut can leave a run of zeros, and no line break, where the last line was being written.
TEST(Files, ALongLastLineIsReadOnceOverAndHidesNoLineBeforeIt) {
  const test::TempFolder folder;
  const std::string zeros(4 * 1024 * 1024, '\0');
  ASSERT_TRUE(write_file(folder / "lines", "first\r\nsecond\n" + zeros));
  // Read once over, the run of zeros that a power cut left takes its bytes twice from the heap: as
  // the blocks read, then as the line put together once its start is found. A line grown at its
  // front at each 64 KiB block takes them five times, and moves and searches all it holds again at
  // each block, which is what made a long damaged end cost minutes.
  std::vector<std::string> read;
  const std::size_t before = test::heap_handed_out();
  const auto done = read_lines_backwards(folder / "lines", [&](std::string_view line) {
    read.emplace_back(line == zeros ? "zeros" : line);
    return true;
  });
  const std::size_t handed_out = test::heap_handed_out() - before;
  EXPECT_TRUE(done);
  EXPECT_EQ(read, (std::vector<std::string>{"zeros", "second", "first"}));
  EXPECT_LT(handed_out, 3 * zeros.size());
}

}  // namespace
}  // namespace corvani
