#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "app/updates/feed.h"
#include "app/updates/minisign.h"
#include "base/async/task.h"
#include "base/http/client.h"

namespace corvani::app {

struct UpdaterSettings {
  std::string public_key;  // minisign's public key file, as base64.
  std::string running_version;
  HttpSettings http;
};

// Finds a newer release in the feed, and installs it only once its signature holds.
class Updater {
 public:
  // `before_install` runs just before the installer is started.
  static std::expected<Updater, std::string> build(UpdaterSettings settings, std::string endpoint,
                                                   std::function<void()> before_install);

  // A release that is newer than the running version, or nothing.
  Task<std::expected<std::optional<Release>, std::string>> check() const;

  // Downloads the installer into a folder of its own, checks it against the key and the release's
  // version, and starts it. A failure leaves nothing behind.
  Task<std::expected<void, std::string>> download_and_install(const Release& release) const;

 private:
  Updater(UpdaterSettings settings, PublicKey key, std::string endpoint,
          std::function<void()> before_install);

  UpdaterSettings settings_;
  PublicKey key_;
  std::string endpoint_;
  std::function<void()> before_install_;
  HttpClient client_;
};

}  // namespace corvani::app
