/*
 * Sets up a complete release for the update tests inside one temporary folder. The minisign
 * program signs an installer, a loopback HTTPS server offers it with a feed, and the update
 * commands run against a host whose restart only sets a flag. Two environment variables link the
 * parts: TMPDIR sends temporary files to a folder that can be checked for leftovers, and the other
 * tells the installer where to record its arguments. A test publishes first and then checks and
 * installs, both with the same pending update.
 */
#include "release_fixture.h"

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <sodium.h>

#include "app/base64.h"
#include "base/json.h"
#include "os/installer.h"
#include "support/tasks.h"

namespace corvani::app::test {
namespace {

constexpr std::string_view kRecordVariable = "CORVANI_TEST_INSTALLER_RAN";
constexpr std::string_view kInstallerPath = "/corvani-setup";

// A failed ASSERT leaves only this function, so the callers carry on with whatever files exist,
// though the test is already marked as failed.
void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

}  // namespace

const Path ReleaseTest::kSecretKey = Path(CORVANI_TEST_KEYS) / "release.key";

ReleaseTest::ReleaseTest() {
  std::filesystem::create_directories(downloads);
  if (const char* old = std::getenv("TMPDIR")) {
    // Copied at once, as setenv may invalidate the pointer that getenv gave.
    old_temporary_folder_ = old;
  }
  setenv("TMPDIR", downloads.c_str(), 1);
  setenv(std::string(kRecordVariable).c_str(), installer_record.c_str(), 1);
  // The callbacks hold this fixture's address and read its members when called, so the host must
  // not outlive it.
  host = UpdateHost{
      .data_folder = [this] { return FileResult<Path>(data); },
      .restart = [this] { restarted = true; },
      .certificate_authorities = server.certificate_authority(),
  };
}

ReleaseTest::~ReleaseTest() {
  // An unset variable and an empty one are different, so the former is restored by unsetting.
  if (old_temporary_folder_) {
    setenv("TMPDIR", old_temporary_folder_->c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

std::string ReleaseTest::comment_for(std::string_view version) {
  return fmt::format("timestamp:1767225600\tfile:corvani-setup\tversion:{}", version);
}

std::string ReleaseTest::sign(std::string_view installer, std::string_view trusted_comment,
                              const Path& secret_key, std::string_view options) const {
  const Path folder = root / "signing";
  std::filesystem::create_directories(folder);
  const Path file = folder / "corvani-setup";
  const Path signature = folder / "corvani-setup.minisig";
  EXPECT_TRUE(write_file(file, installer));
  // The shell sees the paths and the comment in single quotes, so none of them may contain one.
  // The options are unquoted, which lets them hold several flags.
  run(fmt::format("minisign -S {} -s '{}' -m '{}' -x '{}' -t '{}' >/dev/null", options,
                  secret_key.string(), file.string(), signature.string(), trusted_comment));
  return corvani::test::base64(read_file(signature).value_or(""));
}

std::string ReleaseTest::sign(std::string_view installer, std::string_view trusted_comment) const {
  return sign(installer, trusted_comment, kSecretKey);
}

void ReleaseTest::publish(std::string_view version, std::optional<std::string_view> notes,
                          std::string_view installer, std::string_view signature) {
  // The entry is named for the platform that the tests run on, so the feed always has an installer
  // for it.
  const std::string platform(os::update_platform().feed_entry);
  const Json feed = json_object({
      {"version", version},
      {"notes", notes},
      {"pub_date", "2026-01-31T09:00:00Z"},
      {"platforms", json_object({{platform, json_object({
                                                {"url", "https://127.0.0.1:8443/corvani-setup"},
                                                {"signature", signature},
                                            })}})},
  });
  server.serve("/latest.json", write_json(feed));
  server.serve(std::string(kInstallerPath), std::string(installer));
}

void ReleaseTest::publish(std::string_view version) {
  publish(version, "Plays more music.", kInstaller, sign(kInstaller, comment_for(version)));
}

Path ReleaseTest::make_other_key() const {
  // The key is made without a password, so that neither this command nor signing with it stops to
  // ask for one.
  const Path key = root / "other.key";
  run(fmt::format("minisign -G -W -f -p '{}' -s '{}' >/dev/null", (root / "other.pub").string(),
                  key.string()));
  return key;
}

std::expected<std::optional<UpdateOffer>, UpdateError> ReleaseTest::check() {
  return corvani::test::run(app_check_update(pending, host));
}

std::expected<commands::NoAnswer, UpdateError> ReleaseTest::install() {
  return corvani::test::run(app_install_update(pending, host));
}

// The shell creates the record before the script writes to it, so a file that exists but is empty
// does not count yet.
std::string ReleaseTest::installer_arguments() const {
  // The installer is started, not waited for; it writes the record in one go.
  EXPECT_TRUE(corvani::test::eventually([&] {
    return std::filesystem::exists(installer_record) &&
           !std::filesystem::is_empty(installer_record);
  }));
  return read_file(installer_record).value_or("");
}

bool ReleaseTest::downloads_left() const { return !std::filesystem::is_empty(downloads); }

}  // namespace corvani::app::test
