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

}  // namespace
}  // namespace corvani
