/*
 * Fetches the update feed, offers a release only if its version is above the running one, and
 * installs it once its signatures and its signed version hold. Building parses the key and fixes
 * the redirect rule before the HTTP client is made from the settings. An installation streams the
 * installer into a private folder and hashes it on the way, so the hash that is verified covers
 * the same bytes that were written. Failures come back as text, and the first one ends the
 * operation.
 */
#include "app/updates/updater.h"

#include <fmt/format.h>

#include "base/async/blocking.h"
#include "base/scope_exit.h"
#include "base/semver.h"
#include "base/text.h"
#include "base/try.h"
#include "os/folders.h"
#include "os/installer.h"

namespace corvani::app {
namespace {

constexpr std::size_t kMaxFeedBytes = 1024 * 1024;
// Applied twice: to the length that the server announces, and to the bytes that really arrive.
constexpr std::uint64_t kMaxInstallerBytes = 1024ULL * 1024 * 1024;
// Given to the installer's request alone; the feed's request keeps the client's own time-out.
constexpr auto kDownloadTime = std::chrono::duration_cast<Duration>(20min);
constexpr std::string_view kVersionField = "version:";
constexpr std::size_t kMostRedirects = 10;

std::unexpected<std::string> failure(std::string text) { return std::unexpected(std::move(text)); }

// The trusted comment holds fields such as "timestamp:1767225600", separated by tabs. A release is
// signed for one version, so exactly one field may name a version, and it must name this one.
bool is_signed_for(std::string_view trusted_comment, std::string_view version) {
  // For version 1.3.0, "timestamp:5", a tab and "version:1.3.0" give one match and pass. Fields
  // for both 1.3.0 and 1.2.0 make `named` 2 and fail. With no version field `matches` stays true,
  // so the count of 0 is what refuses it. The comparison is of text, so "1.3" does not match
  // "1.3.0".
  int named = 0;
  bool matches = true;
  for (const auto field : split(trusted_comment, '\t')) {
    if (field.starts_with(kVersionField)) {
      ++named;
      matches = matches && field.substr(kVersionField.size()) == version;
    }
  }
  return named == 1 && matches;
}

// Writes the body into `file` as it arrives, and gives its hash.
Task<std::expected<FileHash, std::string>> save_body(HttpResponse& response, const Path& file) {
  auto output = OutputFile::create(file);
  if (!output) {
    co_return failure(fmt::format("could not save the download: {}", output.error().message()));
  }
  FileHasher hasher;
  std::uint64_t saved = 0;
  while (true) {
    const auto piece = co_await response.read_piece();
    if (!piece) {
      co_return failure(fmt::format("the download failed: {}", piece.error().message));
    }
    // An empty piece marks the end of the body.
    if (piece->empty()) {
      break;
    }
    // Counted before the piece is written, so the limit holds whatever length was announced.
    // Exactly the limit still passes.
    saved += piece->size();
    if (saved > kMaxInstallerBytes) {
      co_return failure("the installer is too big");
    }
    const std::string_view bytes = *piece;
    // Refers to variables of this frame, which holds because run_blocking waits for the work even
    // when cancelled. Each piece is awaited before the next is read, so hash and file take the
    // bytes in the same order.
    auto save = [&] {
      hasher.add(bytes);
      return output->write(bytes);
    };
    const auto written = co_await run_blocking(save);
    if (!written) {
      co_return failure(fmt::format("could not save the download: {}", written.error().message()));
    }
  }
  // An error that shows only on closing must still fail the download, so the hash is given after
  // it.
  if (const auto closed = output->close(); !closed) {
    co_return failure(fmt::format("could not save the download: {}", closed.error().message()));
  }
  co_return hasher.finish();
}

}  // namespace

std::expected<Updater, std::string> Updater::build(UpdaterSettings settings, std::string endpoint,
                                                   std::function<void()> before_install) {
  // A key that cannot be read ends the build here, so an Updater always holds a parsed key.
  TRY_ASSIGN(PublicKey key, read_public_key(settings.public_key));
  // A signed release is worth nothing if a redirect can hand the feed to someone else in the clear.
  // A server that sends the feed or the installer round in circles is left after a few turns, not
  // asked again for as long as the time-out allows.
  settings.http.redirect_policy = [](const Url& target, std::size_t visited) {
    // Replaces whatever policy the caller's settings held. Both conditions must hold at each
    // redirect: a count of 10 still passes, 11 does not.
    return visited <= kMostRedirects && target.scheme == "https";
  };
  return Updater(std::move(settings), key, std::move(endpoint), std::move(before_install));
}

// The client is built from the member `settings_`, as the parameter has been moved from by then.
// This relies on `client_` being declared after `settings_` in the class.
Updater::Updater(UpdaterSettings settings, PublicKey key, std::string endpoint,
                 std::function<void()> before_install)
    : settings_(std::move(settings)),
      key_(key),
      endpoint_(std::move(endpoint)),
      before_install_(std::move(before_install)),
      client_(settings_.http) {}

Task<std::expected<std::optional<Release>, std::string>> Updater::check() const {
  HttpRequest request{.url = endpoint_};
  auto response = co_await client_.send(std::move(request));
  if (!response) {
    co_return failure(
        fmt::format("the update feed could not be reached: {}", response.error().message));
  }
  if (!response->head().is_success()) {
    co_return failure(
        fmt::format("the update feed answered with status {}", response->head().status));
  }
  const auto body = co_await response->read_all(kMaxFeedBytes);
  if (!body) {
    co_return failure(fmt::format("the update feed could not be read: {}", body.error().message));
  }
  CO_TRY_ASSIGN(auto release, read_feed(*body, os::update_platform().feed_entry));
  // A feed without a release for this platform's entry is no failure; there is just nothing to
  // offer.
  if (!release) {
    co_return std::nullopt;
  }
  const auto offered = parse_version(release->version);
  if (!offered) {
    co_return failure(
        fmt::format(R"(the update feed's version "{}" is not a version)", release->version));
  }
  // An unreadable running version leads to no offer, whereas an unreadable offered version is
  // reported above.
  const auto running = parse_version(settings_.running_version);
  // Strictly newer: a running 1.4.0 is not offered 1.4.0 again.
  if (running && *offered > *running) {
    co_return release;
  }
  co_return std::nullopt;
}

Task<std::expected<void, std::string>> Updater::download_and_install(const Release& release) const {
  // Read before anything is fetched, so a malformed signature costs no download.
  CO_TRY_ASSIGN(const Signature signature, read_signature(release.signature));
  const auto address = parse_url(release.url);
  if (!address || address->scheme != "https") {
    co_return failure(fmt::format(R"(the installer's address "{}" is not https)", release.url));
  }

  const auto folder = os::create_private_folder();
  if (!folder) {
    co_return failure(
        fmt::format("could not make a folder for the download: {}", folder.error().message()));
  }
  // Set up before the download, so that each failing return below, and an unwinding task, removes
  // the folder. The error code keeps a failed removal from throwing out of the clean-up.
  ScopeExit remove_folder([&] {
    std::error_code ignored;
    std::filesystem::remove_all(*folder, ignored);
  });
  // The name comes from the platform's settings, so the address in the feed has no say in where
  // the file lands.
  const Path installer = *folder / os::update_platform().installer_name;

  HttpRequest request{.url = address->text, .timeout = kDownloadTime};
  auto response = co_await client_.send(std::move(request));
  if (!response) {
    co_return failure(fmt::format("the download failed: {}", response.error().message));
  }
  if (!response->head().is_success()) {
    co_return failure(fmt::format("the download answered with status {}", response->head().status));
  }
  // Gives up before the body is read; save_body counts the bytes as well.
  if (response->head().announced_length() > kMaxInstallerBytes) {
    co_return failure("the installer is too big");
  }
  CO_TRY_ASSIGN(const FileHash hash, co_await save_body(*response, installer));
  // Must come before the trusted comment is used, since the comment counts for nothing until its
  // own signature has been checked.
  CO_TRY(verify(key_, signature, hash));
  // A genuine installer for 1.2.0 that the feed lists as 1.3.0 passes `verify` and is stopped
  // here.
  if (!is_signed_for(signature.trusted_comment, release.version)) {
    co_return failure(fmt::format("the installer was not signed for Corvani {}", release.version));
  }

  // An empty function would throw when called. The hook has already run if starting the installer
  // then fails.
  if (before_install_) {
    before_install_();
  }
  if (const auto started = os::start_installer(installer); !started) {
    co_return failure(fmt::format("could not start the installer: {}", started.error().message()));
  }
  remove_folder.dismiss();  // The installer runs from it.
  co_return std::expected<void, std::string>();
}

}  // namespace corvani::app
