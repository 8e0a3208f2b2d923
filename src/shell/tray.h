#pragma once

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
};

}  // namespace corvani::shell
