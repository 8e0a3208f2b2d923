/*
 * Carries out the application's requests to the desktop through Qt: tray icons, notices, links for
 * the browser and events for the outbox. A choice in a tray's menu goes to the registered handlers
 * in the order they were added. Notices go through the first tray, so create_tray has to come
 * before notify. Work for the main thread and the end of the program are queued on the event loop
 * rather than done within the call.
 */
#include "shell/qt/qt_shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include <fmt/format.h>

#include "shell/qt/text.h"

namespace corvani::shell::qt {
namespace {

// How long a notice by the tray stays, where the desktop leaves that to the program.
constexpr int kNoticeMs = 10'000;

}  // namespace

QtShell::QtShell(MainWindow& window, std::shared_ptr<Outbox> outbox, QIcon icon)
    : window_(window), outbox_(std::move(outbox)), icon_(std::move(icon)), dialogs_(&window) {}

void QtShell::add_menu_handler(MenuHandler handler) {
  menu_handlers_.push_back(std::move(handler));
}

std::expected<Tray*, std::string> QtShell::create_tray(std::string tooltip, const Menu& menu) {
  // The handlers are looked up at each choice, so one added after the tray was made is called too.
  auto tray = std::make_unique<SystemTray>(icon_, tooltip, menu, [this](const std::string& id) {
    for (const auto& handler : menu_handlers_) {
      handler(id);
    }
  });
  // The shell keeps the tray and the caller borrows it. The pointer stays good when the vector
  // grows, since that moves the owning pointers and not the trays.
  return trays_.emplace_back(std::move(tray)).get();
}

Outcome QtShell::notify(std::string_view title, std::string_view body) {
  if (trays_.empty()) {
    return std::unexpected(std::string("There is no tray icon to give the notice by."));
  }
  if (!QSystemTrayIcon::supportsMessages()) {
    return std::unexpected(std::string("This desktop shows no notices."));
  }
  trays_.front()->icon().showMessage(to_qt(title), to_qt(body), icon_, kNoticeMs);
  return {};
}

Outcome QtShell::open_in_browser(std::string_view address) {
  const QUrl url = QUrl::fromEncoded(
      QByteArray(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode);
  // Strict parsing makes a malformed address invalid instead of mending it. One without a scheme,
  // such as "example.org/a", parses as relative and is refused as well.
  if (!url.isValid() || url.isRelative()) {
    return std::unexpected(fmt::format("{} is not a web address.", address));
  }
  if (!QDesktopServices::openUrl(url)) {
    return std::unexpected(fmt::format("The system did not open {}.", address));
  }
  return {};
}

Outcome QtShell::emit_event(std::string_view name, const Json& payload) {
  outbox_->send("event", to_qt(name), to_qt(write_json(payload)));
  return {};
}

void QtShell::post(std::function<void()> work_for_main_thread) {
  // Queued even when called on the main thread, so the work runs on a later turn of the loop. Qt
  // drops it if the window is destroyed first.
  QMetaObject::invokeMethod(&window_, std::move(work_for_main_thread), Qt::QueuedConnection);
}

void QtShell::exit(int code) {
  // Leaves the loop without closing the window, which would only ask the handler again.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

void QtShell::restart() {
  // Set before the exit is queued, so that it can be read once the loop has ended; the exit code
  // is 0 and does not tell a restart from a plain end.
  restart_asked_ = true;
  exit(0);
}

}  // namespace corvani::shell::qt
