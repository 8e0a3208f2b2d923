#pragma once

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/tray.h"

namespace corvani::shell::qt {

class SystemTray : public QObject, public Tray {
  Q_OBJECT

 public:
  using OnItem = std::function<void(const std::string& id)>;

  SystemTray(const QIcon& icon, const std::string& tooltip, const Menu& menu, OnItem on_item);

  QSystemTrayIcon& icon() { return icon_; }

  void set_tooltip(std::string text) override;
  void set_item_text(std::string id, std::string text) override;

  bool shown() const override { return shown_.load(); }
  void on_shown_change(std::function<void(bool shown)> handler) override;

 private:
  void look_for_the_tray();
  // A menu item's text as the menu takes it, so that it shows as it stands.
  QString label(const std::string& text) const;

  QMenu menu_;
  QSystemTrayIcon icon_;
  std::map<std::string, QAction*> items_;
  bool on_the_bus_ = false;  // The menu is shown by a panel over the session bus.
  std::atomic<bool> shown_;
  QTimer looks_;
  std::vector<std::function<void(bool)>> on_change_;
};

}  // namespace corvani::shell::qt
