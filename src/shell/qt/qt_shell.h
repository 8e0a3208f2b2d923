/*
 * Declares the Qt form of the shell, which ties one borrowed window to the trays, dialogs, icon
 * and menu handlers that it holds itself. Calls come in through the Shell interface, while
 * restart_asked and tray_shown report the outcome to the code that owns the shell.
 */
#pragma once

#include <QIcon>
#include <atomic>
#include <memory>
#include <vector>

#include "shell/qt/bridge.h"
#include "shell/qt/file_dialogs.h"
#include "shell/qt/main_window.h"
#include "shell/qt/tray.h"
#include "shell/shell.h"

namespace corvani::shell::qt {

class QtShell : public Shell {
 public:
  QtShell(MainWindow& window, std::shared_ptr<Outbox> outbox, QIcon icon);

  Window& window() override { return window_; }
  FileDialogs& file_dialogs() override { return dialogs_; }

  void add_menu_handler(MenuHandler handler) override;
  std::expected<Tray*, std::string> create_tray(std::string tooltip, const Menu& menu) override;
  Outcome notify(std::string_view title, std::string_view body) override;
  Outcome open_in_browser(std::string_view address) override;

  Outcome emit_event(std::string_view name, const Json& payload) override;
  void post(std::function<void()> work_for_main_thread) override;
  void exit(int code) override;
  void restart() override;

  bool restart_asked() const { return restart_asked_; }
  // Whether the desktop shows the tray that the application has put up.
  bool tray_shown() const { return !trays_.empty() && trays_.front()->shown(); }

 private:
  // Held by reference, so the window must outlive the shell.
  MainWindow& window_;
  std::shared_ptr<Outbox> outbox_;
  QIcon icon_;
  QtFileDialogs dialogs_;
  std::vector<MenuHandler> menu_handlers_;
  // Declared after the handlers and so destroyed before them: the trays' callbacks read that list.
  std::vector<std::unique_ptr<SystemTray>> trays_;
  // Atomic, so that it may be set and read on different threads.
  std::atomic<bool> restart_asked_ = false;
};

}  // namespace corvani::shell::qt
