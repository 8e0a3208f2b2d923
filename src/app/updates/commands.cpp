/*
 * Answers the page's questions about updates and carries out the installation. A check asks the
 * feed and leaves the release it found in the pending slot; the install command takes it from
 * there, so a check has to come first. Around the installation a note is kept in the data folder,
 * from which the next start tells whether the new version took. Each network command builds its
 * own updater from the build's settings, and nothing but the pending release is carried from one
 * to the other.
 */
#include "app/updates/commands.h"

#include <fmt/format.h>

#include "app/updates/attempt_note.h"
#include "app/updates/updater.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/text.h"

namespace corvani::app {
namespace {

constexpr Log kLog("corvani_lib::updates");
constexpr auto kFeedTime = 30s;
constexpr auto kConnectTime = 15s;

std::unexpected<UpdateError> updater_error(std::string detail) {
  return std::unexpected(
      UpdateError{.kind = UpdateError::Kind::updater, .detail = std::move(detail)});
}

// Fails in two ways: a feed that is not configured keeps its own kind of error, and an updater
// that can't be built gets the kind `updater` with the reason as detail.
std::expected<Updater, UpdateError> build_updater(const UpdateHost& app, bool own_device) {
  auto feed = update_feed_url();
  if (!feed) {
    return std::unexpected(feed.error());
  }
  UpdaterSettings settings{
      .public_key = std::string(corvani::settings().update_public_key),
      .running_version = std::string(corvani::settings().version),
      .http = {.user_agent = fmt::format("Corvani/{}", corvani::settings().version),
               .timeout = kFeedTime,
               .connect_timeout = kConnectTime,
               .certificate_authorities = app.certificate_authorities},
  };
  auto updater =
      Updater::build(std::move(settings), update_endpoint(*feed, own_device), on_update_exit);
  if (!updater) {
    return updater_error(updater.error());
  }
  return *std::move(updater);
}

// Notes made only of white space count as none, so the page gets no empty notes to show.
bool says_something(std::string_view notes) { return !trim(notes).empty(); }

}  // namespace

// Looks only at the build's settings and asks no server, so it can answer at once.
bool app_updates_enabled() { return update_feed_url().has_value(); }

Task<std::expected<std::optional<UpdateOffer>, UpdateError>> app_check_update(
    PendingUpdate& pending, const UpdateHost& app) {
  const auto folder = app.data_folder();
  // Without a data folder there is no place for a marker, and the computer counts as unmarked.
  const auto updater = build_updater(app, folder && has_own_device_marker(*folder));
  if (!updater) {
    co_return std::unexpected(updater.error());
  }
  auto found = co_await updater->check();
  if (!found) {
    co_return updater_error(std::move(found).error());
  }
  // Storing an empty answer too drops a release that the feed no longer offers. A failed check has
  // returned above and leaves the earlier pending release as it was.
  pending.exchange(*found);
  if (!*found) {
    co_return std::nullopt;
  }
  const Release& release = **found;
  UpdateOffer offer{.version = release.version};
  if (release.notes && says_something(*release.notes)) {
    offer.notes = release.notes;
  }
  co_return offer;
}

Task<std::expected<commands::NoAnswer, UpdateError>> app_install_update(PendingUpdate& pending,
                                                                        const UpdateHost& app) {
  // The release is taken out, not just read: a second call during the installation finds nothing
  // pending. It is not put back on failure, so another try needs a new check.
  const std::optional<Release> update = pending.exchange(std::nullopt);
  if (!update) {
    co_return std::unexpected(UpdateError{.kind = UpdateError::Kind::nothing_pending});
  }
  kLog.info("Installing Corvani {}.", update->version);
  const auto folder = app.data_folder();
  if (folder) {
    // Noted before the download, because once the installer takes over, no later line here may get
    // to run. Without a data folder the installation goes on without a note.
    note_update_attempt(*folder, settings().version, update->version);
  }

  auto installed = std::expected<void, std::string>();
  // The release is already chosen, so this endpoint goes without the own-device mark.
  if (const auto updater = build_updater(app, false); !updater) {
    installed = std::unexpected(text_of(updater.error()));
  } else {
    installed = co_await updater->download_and_install(*update);
  }
  if (!installed) {
    kLog.error("Installing Corvani {} failed: {}", update->version, installed.error());
    // This failure is answered to the page now; a note left behind would make the next start
    // report it again.
    if (folder) {
      forget_update_attempt(*folder);
    }
    co_return updater_error(std::move(installed).error());
  }
  // The host may have no restart function, and calling an empty one would throw.
  if (app.restart) {
    app.restart();
  }
  co_return commands::NoAnswer{};
}

std::optional<std::string> app_update_stalled(const UpdateHost& app) {
  const auto folder = app.data_folder();
  if (!folder) {
    return std::nullopt;
  }
  return take_stalled_update(*folder, settings().version);
}

void on_update_exit() { kLog.info("Handing over to the installer."); }

const commands::CommandTable& update_commands() {
  using commands::Runs;
  // Built on the first call and kept. The shared arguments of a row stand in the order of the
  // function's parameters. The functions that return a `Task` run as tasks; the short ones run on
  // the caller.
  static const commands::CommandTable table{
      commands::command<Runs::caller>("app_update_stalled", app_update_stalled,
                                      commands::shared<UpdateHost>("app")),
      commands::command<Runs::caller>("app_updates_enabled", app_updates_enabled),
      commands::command<Runs::task>("app_check_update", app_check_update,
                                    commands::shared<PendingUpdate>("pending"),
                                    commands::shared<UpdateHost>("app")),
      commands::command<Runs::task>("app_install_update", app_install_update,
                                    commands::shared<PendingUpdate>("pending"),
                                    commands::shared<UpdateHost>("app")),
  };
  return table;
}

}  // namespace corvani::app
