/*
 * Checks the Windows folders for settings, logs and temporary files. The known folders are
 * compared with the environment and with the profile the suite runs under, whose "ë" also tests
 * the conversion to UTF-8.
 */
#include "os/folders.h"

#include <cstdlib>
#include <string>

#include <gmock/gmock.h>

#include "app/folders.h"
#include "base/files.h"

namespace corvani {
namespace {

using testing::EndsWith;

// The variables that Windows sets from the same known folders.
Path from_variable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  // An unset variable gives an empty path, so the comparison fails instead of a null pointer being
  // read.
  return value ? Path(value) : Path();
}

TEST(KnownFolders, AreTheUsersRoamingAndLocalApplicationData) {
  const auto configuration = os::configuration_root();
  const auto local = os::local_state_root();
  ASSERT_TRUE(configuration && local);

  EXPECT_EQ(*configuration, from_variable(L"APPDATA"));
  EXPECT_EQ(*local, from_variable(L"LOCALAPPDATA"));
  // The suite runs Wine for a user of that name, as Windows would name the profile's folder.
  EXPECT_THAT(path_to_utf8(*configuration), EndsWith("\\Zoë\\AppData\\Roaming"));
  EXPECT_THAT(path_to_utf8(*local), EndsWith("\\Zoë\\AppData\\Local"));
}

TEST(KnownFolders, HoldTheApplicationsFolders) {
  const auto configuration = app::configuration_folder();
  const auto logs = app::log_folder();
  ASSERT_TRUE(configuration && logs);

  EXPECT_THAT(path_to_utf8(*configuration),
              EndsWith("\\Zoë\\AppData\\Roaming\\com.dwensile.corvani"));
  EXPECT_THAT(path_to_utf8(*logs), EndsWith("\\Zoë\\AppData\\Local\\com.dwensile.corvani\\logs"));
}

TEST(KnownFolders, TakeAFileThatIsReplacedWhole) {
  const auto folder = app::configuration_folder();
  ASSERT_TRUE(folder);
  const Path file = *folder / "device.json";
  // Starts without the folder, so the first replace_file has to make it, and the second has to
  // write over a file that is there.
  std::filesystem::remove_all(*folder);

  ASSERT_TRUE(replace_file(file, R"({"host":"first"})"));
  ASSERT_TRUE(replace_file(file, R"({"host":"second"})"));

  EXPECT_EQ(read_file(file), R"({"host":"second"})");
  // Replacing "json" with "json.tmp" gives device.json.tmp, which must not be left behind.
  EXPECT_FALSE(std::filesystem::exists(Path(file).replace_extension("json.tmp")));
  std::filesystem::remove_all(*folder);
}

class PrivateFolder : public testing::Test {
 protected:
  void TearDown() override {
    for (const auto& folder : made_) {
      std::filesystem::remove_all(folder);
    }
  }

  Path make() {
    // The check is an EXPECT because an ASSERT returns without a value and cannot stand in a
    // function that gives one. A failure is recorded, and the test goes on with an empty path.
    const auto folder = os::create_private_folder();
    EXPECT_TRUE(folder) << folder.error().message();
    made_.push_back(folder.value_or(Path()));
    return made_.back();
  }

 private:
  std::vector<Path> made_;
};

TEST_F(PrivateFolder, IsANewEmptyFolderAmongTheTemporaryFiles) {
  const Path first = make();
  const Path second = make();

  EXPECT_NE(first, second);
  // The temporary folder's path ends in a separator.
  EXPECT_EQ(first.parent_path() / "", std::filesystem::temp_directory_path() / "");
  EXPECT_TRUE(std::filesystem::is_empty(first));
  EXPECT_TRUE(write_file(first / "corvani-setup.exe", "MZ"));
}

}  // namespace
}  // namespace corvani
