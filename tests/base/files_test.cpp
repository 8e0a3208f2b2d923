#include "base/files.h"

#include <gmock/gmock.h>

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

}  // namespace
}  // namespace corvani
