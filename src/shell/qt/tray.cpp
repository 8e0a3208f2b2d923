#include "shell/qt/tray.h"

#include <QCursor>

#include "os/desktop.h"
#include "shell/qt/text.h"

namespace corvani::shell::qt {
namespace {

// The toolkit tells of no tray that comes or goes, and asking costs next to nothing.
constexpr int kTrayLookMs = 1'000;

// A menu item's text for the toolkit's own menu, shown as it stands: "&" would otherwise mark a
// key.
QString plain(const QString& text) { return QString(text).replace('&', "&&"); }

// The same for a menu that a panel shows over the session bus, where "_" marks a key and "__" is
// one "_". On the way there the toolkit turns the first "&" of a label into such a "_", unless it
// ends the label. That "&" is placed where its "_" takes no letter: as the first half of the "__"
// of an "_" that comes before the text's first "&", or else doubling that "&", which then marks
// itself.
QString plain_on_the_bus(const QString& text) {
  QString label = QString(text).replace('_', "__");
  const auto ampersand = label.indexOf('&');
  if (ampersand < 0 || ampersand == label.size() - 1) {
    return label;
  }
  if (const auto underscore = label.indexOf("__"); underscore >= 0 && underscore < ampersand) {
    label[underscore] = '&';
  } else {
    label.insert(ampersand, '&');
  }
  return label;
}

}  // namespace

QString SystemTray::label(const std::string& text) const {
  return on_the_bus_ ? plain_on_the_bus(to_qt(text)) : plain(to_qt(text));
}

SystemTray::SystemTray(const QIcon& icon, const std::string& tooltip, const Menu& menu,
                       OnItem on_item)
    : icon_(icon) {
  icon_.setContextMenu(&menu_);
  // The toolkit hands the menu to the platform only where a panel shows it over the session bus,
  // which it chooses when the icon is made; elsewhere it draws the menu itself.
  on_the_bus_ = os::tray_menu_may_be_on_the_bus() && menu_.platformMenu() != nullptr;
  for (const auto& entry : menu) {
    if (const auto* item = std::get_if<MenuItem>(&entry)) {
      QAction* action = menu_.addAction(label(item->text));
      action->setEnabled(item->enabled);
      connect(action, &QAction::triggered, this, [on_item, id = item->id] { on_item(id); });
      items_.emplace(item->id, action);
    } else {
      menu_.addSeparator();
    }
  }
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
          item->second->setText(label(text));
        }
      },
      Qt::QueuedConnection);
}

}  // namespace corvani::shell::qt
