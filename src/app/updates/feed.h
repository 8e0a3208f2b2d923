#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/updates/update_error.h"
#include "base/files.h"
#include "base/http/url.h"

namespace corvani::app {

// The feed of this build: an https address ending in "/latest.json". A build without a feed, or
// without the key that its releases are checked against, looks for no updates.
std::expected<Url, UpdateError> update_feed_url();
std::expected<Url, UpdateError> update_feed_url(std::string_view feed, std::string_view public_key);

// The feed's address with the query that tells the server about this copy:
// "…/latest.json?os=linux&v=1.0.0-beta.5", then "&own=1" on a computer that its owner has marked.
std::string update_endpoint(const Url& feed, bool own_device);

// The marker is a file named "own-device" in the data folder; what it holds does not matter.
bool has_own_device_marker(const Path& data_folder);

// What the feed offers to this system.
struct Release {
  std::string version;
  std::optional<std::string> notes;
  std::string url;        // Of the installer.
  std::string signature;  // The installer's minisign signature file, as base64.
  bool operator==(const Release&) const = default;
};

// The feed names one release, with an installer for some systems. Nothing when it has none for
// `platform_entry`.
std::expected<std::optional<Release>, std::string> read_feed(std::string_view body,
                                                             std::string_view platform_entry);

}  // namespace corvani::app
