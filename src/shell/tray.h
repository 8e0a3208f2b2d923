#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace corvani::shell {

struct MenuItem {
  std::string id;
  std::string text;
  bool enabled = true;
  bool operator==(const MenuItem&) const = default;
};

struct MenuSeparator {
  bool operator==(const MenuSeparator&) const = default;
};

using Menu = std::vector<std::variant<MenuItem, MenuSeparator>>;

// The application's icon in the notification area. A click on it, left or right, opens its menu.
// May be used from any thread. Texts are shown as they stand: no character has a special meaning.
class Tray {
 public:
  virtual ~Tray() = default;

  virtual void set_tooltip(std::string text) = 0;
  virtual void set_item_text(std::string id, std::string text) = 0;

  // Whether the desktop has a notification area that shows the icon now. Many desktops have none;
  // one may also come, or go, while the program runs, and the icon shows in it once it is there.
  virtual bool shown() const = 0;
  // Given on the main thread, the handler hears each later change of `shown` there.
  virtual void on_shown_change(std::function<void(bool shown)> handler) = 0;
};

}  // namespace corvani::shell
