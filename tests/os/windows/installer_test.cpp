#include "os/installer.h"

#include <windows.h>

#include <chrono>
#include <thread>

#include <gmock/gmock.h>

#include "base/files.h"
#include "os/folders.h"
#include "os/processes.h"

namespace corvani {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr auto kLongestWait = 10s;
constexpr auto kPollEvery = 50ms;

Path own_folder() {
  std::wstring own(MAX_PATH, L'\0');
  own.resize(GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size())));
  return Path(own).parent_path();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

class Installer : public testing::Test {
 protected:
  void SetUp() override {
    const auto made = os::create_private_folder();
    ASSERT_TRUE(made);
    // As the updater saves it, in a folder whose name has a blank and a letter beyond ASCII.
    folder_ = *made / path_from_utf8("Zoë's update");
    std::filesystem::create_directory(folder_);
    installer_ = folder_ / os::update_platform().installer_name;
  }

  void TearDown() override { std::filesystem::remove_all(folder_.parent_path()); }

  // Lets the stand-in go on, and reads what it was started with, once it has written it.
  FileResult<std::string> started_with() {
    if (const auto written = write_file(folder_ / "go", ""); !written) {
      return std::unexpected(written.error());
    }
    const Path report = folder_ / "started-with.txt";
    for (auto waited = 0ms; !std::filesystem::exists(report) && waited < kLongestWait;
         waited += kPollEvery) {
      std::this_thread::sleep_for(kPollEvery);
    }
    return read_file(report);
  }

  Path folder_;
  Path installer_;
};

TEST_F(Installer, StartsInPassiveModeAndIsNotWaitedFor) {
  std::filesystem::copy_file(own_folder() / "stand_in_installer.exe", installer_);

  // The stand-in goes on only once this call has returned.
  ASSERT_TRUE(os::start_installer(installer_));
  const auto reported = started_with();
  ASSERT_TRUE(reported) << "the installer did not start";
  EXPECT_THAT(lines_of(*reported), ElementsAre(path_to_utf8(installer_), "--passive"));
}

// The copy that follows an update is started with the arguments of this one, whatever they hold.
TEST_F(Installer, TheNextCopyGetsItsArgumentsAsGiven) {
  const Path program = folder_ / "corvani.exe";
  std::filesystem::copy_file(own_folder() / "stand_in_installer.exe", program);
  const std::vector<std::string> arguments{
      "plain", "two words", R"(a "quoted" word)", R"(C:\ends in a folder\)", R"(back\\"slash)", ""};

  ASSERT_TRUE(os::start_detached(program, arguments));
  const auto reported = started_with();
  ASSERT_TRUE(reported) << "the program did not start";
  std::vector<std::string> expected{path_to_utf8(program)};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(lines_of(*reported), expected);
}

TEST_F(Installer, ThatIsMissingIsAFailure) {
  const auto started = os::start_installer(installer_);

  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().value(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace corvani
