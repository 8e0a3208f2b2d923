/*
 * Checks on Windows that create_new refuses a name already in use, and that a replacement leaves
 * the old contents readable until finish() and spares a stranger's ".part" file.
 */
#include "base/files.h"

#include <gtest/gtest.h>

#include "os/folders.h"

namespace corvani {
namespace {

class Files : public testing::Test {
 protected:
  void SetUp() override {
    const auto made = os::create_private_folder();
    ASSERT_TRUE(made);
    folder_ = *made;
  }

  void TearDown() override { std::filesystem::remove_all(folder_); }

  Path folder_;
};

TEST_F(Files, ANewFileIsNeverOneThatIsThere) {
  const Path file = folder_ / "song.flac.part";

  auto first = OutputFile::create_new(file);
  ASSERT_TRUE(first) << first.error().message();
  // Closed first, so the refusal below comes from the file being there and not from its being
  // open.
  ASSERT_TRUE(first->close());

  EXPECT_EQ(OutputFile::create_new(file).error(), std::errc::file_exists);
}

TEST_F(Files, AReplacementTakesThePlaceOfAFileThatIsThere) {
  // Windows would read a plain narrow string in the active code page and could garble the "ë".
  const Path file = folder_ / path_from_utf8("Zoë's song.flac");
  ASSERT_TRUE(write_file(file, "old"));
  // Someone else's file, where a part would go.
  const Path theirs = folder_ / path_from_utf8("Zoë's song.flac.part");
  ASSERT_TRUE(write_file(theirs, "theirs"));

  auto replacement = FileReplacement::begin(file);
  ASSERT_TRUE(replacement) << replacement.error().message();
  ASSERT_TRUE(replacement->write("new"));
  EXPECT_EQ(read_file(file), "old");
  ASSERT_TRUE(replacement->finish());

  EXPECT_EQ(read_file(file), "new");
  EXPECT_EQ(read_file(theirs), "theirs");
}

}  // namespace
}  // namespace corvani
