#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "shell/file_dialogs.h"
#include "shell/tray.h"
#include "shell/window.h"

namespace corvani::shell {

// A failure is a text that says what went wrong.
using Outcome = std::expected<void, std::string>;

// The running desktop application. It, and all that it hands out, lives as long as its `Backend`.
class Shell {
 public:
  using MenuHandler = std::function<void(std::string_view item_id)>;

  virtual ~Shell() = default;

  virtual Window& window() = 0;
  virtual FileDialogs& file_dialogs() = 0;

  // On the main thread only. Every menu event reaches every handler.
  virtual void add_menu_handler(MenuHandler handler) = 0;
  virtual std::expected<Tray*, std::string> create_tray(std::string tooltip, const Menu& menu) = 0;
  virtual Outcome notify(std::string_view title, std::string_view body) = 0;
  virtual Outcome open_in_browser(std::string_view address) = 0;

  // From any thread. What is asked for after the event loop has ended is dropped.
  virtual Outcome emit_event(std::string_view name, const Json& payload) = 0;
  virtual void post(std::function<void()> work_for_main_thread) = 0;
  virtual void exit(int code) = 0;

  // Exits with code 0, and starts the program again once this copy has let go of everything.
  virtual void restart() = 0;
};

}  // namespace corvani::shell
