/*
 * Decides whether this build has a usable update feed, makes the address to ask, and turns the
 * answer into a release for one system. The address checked in the first step is the one the
 * endpoint is built on, so its rules hold for both. Reading the answer keeps three outcomes apart:
 * a release, no installer for this system, and a feed that can't be used.
 */
#include "app/updates/feed.h"

#include "base/json.h"
#include "base/settings.h"
#include "os/installer.h"

namespace corvani::app {
namespace {

constexpr std::string_view kFeedFile = "/latest.json";

}  // namespace

std::expected<Url, UpdateError> update_feed_url() {
  return update_feed_url(settings().update_feed, settings().update_public_key);
}

std::expected<Url, UpdateError> update_feed_url(std::string_view feed,
                                                std::string_view public_key) {
  auto url = parse_url(feed);
  // The address must end in the file's name, so one that already has a query is refused. That lets
  // `update_endpoint` start its query with "?" without looking. An empty key is refused here,
  // before anything is downloaded that could not be checked.
  if (!url || url->scheme != "https" || !url->text.ends_with(kFeedFile) || public_key.empty()) {
    return std::unexpected(UpdateError{.kind = UpdateError::Kind::not_configured});
  }
  return *std::move(url);
}

std::string update_endpoint(const Url& feed, bool own_device) {
  std::string endpoint = feed.text;
  // Values are escaped because a version such as "1.0.0+5" holds a "+", which many servers read as
  // a blank in a query.
  endpoint.append("?os=").append(escape_url_component(os::update_platform().os));
  endpoint.append("&v=").append(escape_url_component(settings().version));
  if (own_device) {
    endpoint.append("&own=1");
  }
  return endpoint;
}

bool has_own_device_marker(const Path& data_folder) {
  std::error_code ignored;
  // With an error code, a folder that can't be read counts as unmarked instead of throwing. A
  // directory of that name is no marker.
  return std::filesystem::is_regular_file(data_folder / "own-device", ignored);
}

std::expected<std::optional<Release>, std::string> read_feed(std::string_view body,
                                                             std::string_view platform_entry) {
  const auto feed = parse_json(body);
  if (!feed) {
    return std::unexpected("the update feed is not JSON: " + feed.error());
  }
  // The version is asked for before the installer, so a feed without one is an error on every
  // system, also where it has no installer.
  const auto version = if_string(member(*feed, "version"));
  if (!version) {
    return std::unexpected(std::string("the update feed names no version"));
  }
  const Json* installer = member(member(*feed, "platforms"), platform_entry);
  // A missing entry is a normal answer, while an entry that lacks its address or signature is an
  // error below: it was meant for this system but can't be installed.
  if (!installer) {
    return std::nullopt;
  }
  const auto url = if_string(member(installer, "url"));
  const auto signature = if_string(member(installer, "signature"));
  if (!url || !signature) {
    return std::unexpected(std::string("the update feed's installer has no address or signature"));
  }
  return Release{
      .version = std::string(*version),
      .notes = if_string(member(*feed, "notes")).transform([](auto notes) {
        return std::string(notes);
      }),
      .url = std::string(*url),
      .signature = std::string(*signature),
  };
}

}  // namespace corvani::app
