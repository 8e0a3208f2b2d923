#include "shell/qt/tray.h"

#include <QCursor>

#include "shell/qt/text.h"

namespace corvani::shell::qt {
namespace {

// The toolkit tells of no tray that comes or goes, and asking costs next to nothing.
constexpr int kTrayLookMs = 1'000;

// A menu item's text is shown as it stands: "&" would otherwise mark a key.
QString plain(const std::string& text) { return to_qt(text).replace('&', "&&"); }

}  // namespace

SystemTray::SystemTray(const QIcon& icon, const std::string& tooltip, const Menu& menu,
                       OnItem on_item)
    : icon_(icon) {
  for (const auto& entry : menu) {
    if (const auto* item = std::get_if<MenuItem>(&entry)) {
      QAction* action = menu_.addAction(plain(item->text));
      action->setEnabled(item->enabled);
      connect(action, &QAction::triggered, this, [on_item, id = item->id] { on_item(id); });
      items_.emplace(item->id, action);
    } else {
      menu_.addSeparator();
    }
  }
  icon_.setContextMenu(&menu_);
  icon_.setToolTip(to_qt(tooltip));
  // The right button opens the menu by itself; the left one is made to do the same.
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    if (why == QSystemTrayIcon::Trigger) {
      menu_.popup(QCursor::pos());
    }
  });
  // Shown also where there is no tray yet: the toolkit puts the icon in one that comes later.
  icon_.show();
  shown_ = QSystemTrayIcon::isSystemTrayAvailable();
  connect(&looks_, &QTimer::timeout, this, &SystemTray::look_for_the_tray);
  looks_.start(kTrayLookMs);
}

void SystemTray::on_shown_change(std::function<void(bool shown)> handler) {
  on_change_.push_back(std::move(handler));
}

void SystemTray::look_for_the_tray() {
  const bool now = QSystemTrayIcon::isSystemTrayAvailable();
  if (shown_.exchange(now) == now) {
    return;
  }
  for (const auto& handler : on_change_) {
    handler(now);
  }
}

void SystemTray::set_tooltip(std::string text) {
  QMetaObject::invokeMethod(
      this, [this, text = std::move(text)] { icon_.setToolTip(to_qt(text)); },
      Qt::QueuedConnection);
}

void SystemTray::set_item_text(std::string id, std::string text) {
  QMetaObject::invokeMethod(
      this,
      [this, id = std::move(id), text = std::move(text)] {
        if (const auto item = items_.find(id); item != items_.end()) {
          item->second->setText(plain(text));
        }
      },
      Qt::QueuedConnection);
}

}  // namespace corvani::shell::qt
