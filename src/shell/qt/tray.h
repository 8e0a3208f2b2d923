#pragma once

#include <QMenu>
#include <QSystemTrayIcon>
#include <functional>
#include <map>
#include <string>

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

 private:
  QMenu menu_;
  QSystemTrayIcon icon_;
  std::map<std::string, QAction*> items_;
};

}  // namespace corvani::shell::qt
