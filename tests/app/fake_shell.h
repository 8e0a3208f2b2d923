#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace corvani::test {

// A window that notes what was done to it, in order: "show", "hide", "unminimise", "focus",
// "leave full screen", "size 1904x1001", "move 0,0".
class FakeWindow : public shell::Window {
 public:
  std::optional<shell::WorkArea> current_work_area() const override { return area; }
  std::optional<shell::WorkArea> primary_work_area() const override { return area; }
  shell::Size outer_size() const override { return outer; }
  shell::Size inner_size() const override { return inner; }
  void set_inner_size(shell::Size size) override;
  void set_outer_position(shell::Position position) override;

  void show() override { note("show"); }
  void hide() override { note("hide"); }
  void unminimise() override { note("unminimise"); }
  void focus() override { note("focus"); }
  bool is_full_screen() const override;
  void leave_full_screen() override { note("leave full screen"); }

  // Answers the next `answers` questions whether it is in full screen with yes.
  void stay_full_screen(int answers);
  std::vector<std::string> done() const;

  shell::WorkArea area{.size = {1920, 1040}};
  shell::Size outer{996, 779};
  shell::Size inner{980, 740};

 private:
  void note(std::string what);

  mutable std::mutex mutex_;
  std::vector<std::string> done_;
  mutable int full_screen_answers_ = 0;
};

class FakeTray : public shell::Tray {
 public:
  FakeTray(std::string tooltip, shell::Menu menu);

  void set_tooltip(std::string text) override;
  void set_item_text(std::string id, std::string text) override;
  bool shown() const override;
  void on_shown_change(std::function<void(bool shown)> handler) override;

  // As the desktop does when its notification area comes or goes.
  void set_shown(bool shown);

  std::string tooltip() const;
  // What it said when it was put up, before the session could change it.
  const std::string& first_tooltip() const { return first_tooltip_; }
  // The menu's item texts by id.
  std::map<std::string, std::string> texts() const;
  const shell::Menu& menu() const { return menu_; }

 private:
  mutable std::mutex mutex_;
  const std::string first_tooltip_;
  std::string tooltip_;
  shell::Menu menu_;
  std::map<std::string, std::string> texts_;
  bool shown_ = true;
  std::vector<std::function<void(bool)>> on_change_;
};

class FakeDialogs : public shell::FileDialogs {
 public:
  void pick_folder(Report report) override { report(std::nullopt); }
  void pick_save_file(std::string, Report report) override { report(std::nullopt); }
};

struct Event {
  std::string name;
  std::string payload;  // As JSON text.
  bool operator==(const Event&) const = default;
};

// The desktop of a test. Safe to use from any thread.
class FakeShell : public shell::Shell {
 public:
  shell::Window& window() override { return window_; }
  shell::FileDialogs& file_dialogs() override { return dialogs_; }

  void add_menu_handler(MenuHandler handler) override;
  std::expected<shell::Tray*, std::string> create_tray(std::string tooltip,
                                                       const shell::Menu& menu) override;
  shell::Outcome notify(std::string_view title, std::string_view body) override;
  shell::Outcome open_in_browser(std::string_view address) override;

  shell::Outcome emit_event(std::string_view name, const Json& payload) override;
  void post(std::function<void()> work_for_main_thread) override { work_for_main_thread(); }
  void exit(int code) override;
  void restart() override { exit(0); }

  // As the desktop does when the user picks an item of a menu.
  void pick(std::string_view item_id);

  FakeWindow& fake_window() { return window_; }
  FakeTray* tray() const;
  std::vector<Event> events() const;
  std::vector<std::string> notices() const;  // "title: body"
  std::vector<std::string> opened() const;
  std::vector<int> exits() const;

  // What goes wrong from now on.
  std::optional<std::string> tray_failure;
  std::optional<std::string> notice_failure;
  std::optional<std::string> event_failure;

 private:
  mutable std::mutex mutex_;
  FakeWindow window_;
  FakeDialogs dialogs_;
  std::vector<MenuHandler> handlers_;
  std::unique_ptr<FakeTray> tray_;
  std::vector<Event> events_;
  std::vector<std::string> notices_;
  std::vector<std::string> opened_;
  std::vector<int> exits_;
};

}  // namespace corvani::test
