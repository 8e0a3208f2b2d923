/*
 * Takes a published release from check() to install() and looks at what is left behind: the
 * installer's record, the attempt note, the download, the restart flag and the log. check() has to
 * come first, as install() works on the pending release and uses it up. One test goes through to
 * the restart; the others end in an error because of a bad signature, a failed download or no
 * pending release.
 */
#include <gmock/gmock.h>

#include "release_fixture.h"
#include "support/log_capture.h"

namespace corvani::app::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

using UpdateInstall = ReleaseTest;

TEST_F(UpdateInstall, ASignedNewerReleaseIsInstalledAndTheProgramRestarts) {
  const corvani::test::LogCapture log;
  publish("1.1.0");
  const auto offer = check().value();
  ASSERT_EQ(offer, (UpdateOffer{.version = "1.1.0", .notes = "Plays more music."}));
  EXPECT_EQ(write_json(as_json(offer)), R"({"version":"1.1.0","notes":"Plays more music."})");

  ASSERT_TRUE(install());
  EXPECT_EQ(installer_arguments(), "--passive");
  EXPECT_TRUE(restarted);
  // The version being left comes first, then the one being installed. The next start compares the
  // second with what is running to tell whether the installation took.
  EXPECT_EQ(read_file(data / "update-attempt").value_or(""), "1.0.0-beta.5 1.1.0");
  EXPECT_THAT(log.lines(), Contains("[corvani_lib::updates][INFO] Installing Corvani 1.1.0."));
  EXPECT_THAT(log.lines(), Contains("[corvani_lib::updates][INFO] Handing over to the installer."));
}

TEST_F(UpdateInstall, AnInstallerThatFailsItsCheckRunsNothingAndLeavesNothing) {
  const std::string changed = std::string(kInstaller) + "echo changed\n";
  const std::string signed_for_1_1 = sign(kInstaller, comment_for("1.1.0"));
  // Each case spoils one thing: the bytes, the key, the version in the signed comment, or the kind
  // of signature. In the two version cases the key and the bytes are right, so the comment alone
  // keeps a signature made for 1.0.9 from passing for 1.1.0.
  const struct {
    std::string what;
    std::string installer;
    std::string signature;
    std::string reason;
  } cases[] = {
      {"a changed file", changed, signed_for_1_1, "the download does not match its signature"},
      {"another key", std::string(kInstaller),
       sign(kInstaller, comment_for("1.1.0"), make_other_key()),
       "the release was signed with another key"},
      {"a signature for another version", std::string(kInstaller),
       sign(kInstaller, comment_for("1.0.9")), "the installer was not signed for Corvani 1.1.0"},
      {"a signature that names no version", std::string(kInstaller),
       sign(kInstaller, "timestamp:1767225600\tfile:corvani-setup"),
       "the installer was not signed for Corvani 1.1.0"},
      {"a signature of the file itself, not of its hash", std::string(kInstaller),
       sign(kInstaller, comment_for("1.1.0"), kSecretKey, "-l"),
       "not a minisign signature of a hashed file"},
  };
  for (const auto& [what, installer, signature, reason] : cases) {
    SCOPED_TRACE(what);
    const corvani::test::LogCapture log;
    publish("1.1.0", std::nullopt, installer, signature);
    // The check still offers the release, since the signature is not judged until the installer
    // has been downloaded.
    ASSERT_TRUE(check().value());

    const auto installed = install();
    ASSERT_FALSE(installed);
    EXPECT_THAT(text_of(installed.error()), HasSubstr(reason));
    EXPECT_THAT(text_of(installed.error()), testing::StartsWith("Could not check for updates: "));
    EXPECT_THAT(log.lines(), Contains(HasSubstr("[ERROR] Installing Corvani 1.1.0 failed: ")));
    EXPECT_FALSE(std::filesystem::exists(installer_record));
    EXPECT_FALSE(downloads_left());
    // A note left here would make the next start report a stalled update, although no installer
    // ever ran.
    EXPECT_FALSE(std::filesystem::exists(data / "update-attempt"));
    EXPECT_FALSE(restarted);
  }
}

TEST_F(UpdateInstall, AnAttemptTakesThePendingRelease) {
  publish("1.1.0");
  ASSERT_TRUE(check().value());
  // Replaces the installer after the check, so the feed and the pending release are good and the
  // download alone fails.
  server.serve("/corvani-setup", "Gone", 404);

  const auto failed = install();
  ASSERT_FALSE(failed);
  EXPECT_EQ(text_of(failed.error()),
            "Could not check for updates: the download answered with status 404");
  EXPECT_FALSE(std::filesystem::exists(data / "update-attempt"));
  EXPECT_FALSE(downloads_left());

  // The failed attempt has already taken the release out of `pending`. A second one does not retry
  // the download but asks for a new check.
  EXPECT_EQ(text_of(install().error()), "There is no update waiting to be installed. Check again.");
}

TEST_F(UpdateInstall, NothingIsInstalledWithoutANewerRelease) {
  publish("1.1.0");
  ASSERT_TRUE(check().value());
  // The feed answers properly this time, with something older than the running version. That
  // clears the earlier find, whereas a check that fails would keep it.
  publish("1.0.0-beta.4");
  EXPECT_EQ(check().value(), std::nullopt);  // Forgets the release that it had found.

  EXPECT_EQ(text_of(install().error()), "There is no update waiting to be installed. Check again.");
  EXPECT_FALSE(std::filesystem::exists(installer_record));
}

}  // namespace
}  // namespace corvani::app::test
