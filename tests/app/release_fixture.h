#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "app/updates/commands.h"
#include "support/https_server.h"
#include "support/temp_folder.h"

namespace corvani::app::test {

// A feed on loopback at the address of the tests' settings, releases signed with the real minisign,
// and an installer that only notes that it ran.
class ReleaseTest : public testing::Test {
 protected:
  ReleaseTest();
  ~ReleaseTest() override;

  // The installer that a release ships unless a test says otherwise.
  static constexpr std::string_view kInstaller =
      "#!/bin/sh\nprintf '%s' \"$*\" > \"$CORVANI_TEST_INSTALLER_RAN\"\n";

  // The trusted comment that the release tool writes for `version`.
  static std::string comment_for(std::string_view version);

  // The signature file of `installer`, as base64. `options` go to minisign as they stand.
  std::string sign(std::string_view installer, std::string_view trusted_comment,
                   const Path& secret_key, std::string_view options = "") const;
  std::string sign(std::string_view installer, std::string_view trusted_comment) const;

  // Serves a feed that offers `version`, and its installer.
  void publish(std::string_view version, std::optional<std::string_view> notes,
               std::string_view installer, std::string_view signature);
  void publish(std::string_view version);

  // Makes a second key pair, which the program does not trust.
  Path make_other_key() const;

  std::expected<std::optional<UpdateOffer>, UpdateError> check();
  std::expected<commands::NoAnswer, UpdateError> install();

  // What the installer was started with, once it has run.
  std::string installer_arguments() const;
  // Whether anything was left among the temporary files.
  bool downloads_left() const;

  static const Path kSecretKey;

  corvani::test::TempFolder root;
  Path data = root / "data";
  Path downloads = root / "downloads";
  Path installer_record = root / "installer-ran";
  corvani::test::HttpsServer server{8443};
  std::atomic<bool> restarted = false;
  PendingUpdate pending;
  UpdateHost host;

 private:
  std::optional<std::string> old_temporary_folder_;
};

}  // namespace corvani::app::test
