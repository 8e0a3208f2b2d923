/*
 * Plays the desktop for tests by recording what is asked of it instead of doing it. Window, tray
 * and shell each guard their records with a mutex of their own and hand out copies, so a test can
 * look while other threads still work. Where a test has set a failure, the matching call returns
 * it and records nothing. Handlers are copied under the lock but called after it is released.
 */
#include "app/fake_shell.h"

#include <fmt/format.h>

namespace corvani::test {

// Only noted: `inner` keeps its value, so `inner_size` doesn't follow the change.
void FakeWindow::set_inner_size(shell::Size size) {
  note(fmt::format("size {}x{}", size.width, size.height));
}

void FakeWindow::set_outer_position(shell::Position position) {
  note(fmt::format("move {},{}", position.x, position.y));
}

// Each yes uses up one answer, hence the mutable counter: after `stay_full_screen(2)` the answers
// are yes, yes, no. `leave_full_screen` doesn't touch the count, so a caller can be made to wait
// for it.
bool FakeWindow::is_full_screen() const {
  const std::lock_guard lock(mutex_);
  if (full_screen_answers_ > 0) {
    --full_screen_answers_;
    return true;
  }
  return false;
}

// Replaces what is left of an earlier count and doesn't add to it.
void FakeWindow::stay_full_screen(int answers) {
  const std::lock_guard lock(mutex_);
  full_screen_answers_ = answers;
}

std::vector<std::string> FakeWindow::done() const {
  const std::lock_guard lock(mutex_);
  return done_;
}

// Takes the lock itself, so it must not be called with `mutex_` held.
void FakeWindow::note(std::string what) {
  const std::lock_guard lock(mutex_);
  done_.push_back(std::move(what));
}

// `first_tooltip_` is declared before `tooltip_` and so copies the text before it is moved away.
// Separators have no id and get no entry in `texts_`.
FakeTray::FakeTray(std::string tooltip, shell::Menu menu)
    : first_tooltip_(tooltip), tooltip_(std::move(tooltip)), menu_(std::move(menu)) {
  for (const auto& entry : menu_) {
    if (const auto* item = std::get_if<shell::MenuItem>(&entry)) {
      texts_[item->id] = item->text;
    }
  }
}

void FakeTray::set_tooltip(std::string text) {
  const std::lock_guard lock(mutex_);
  tooltip_ = std::move(text);
}

// `menu_` keeps the text it was made with; only `texts_` changes. An unknown id is added without
// complaint.
void FakeTray::set_item_text(std::string id, std::string text) {
  const std::lock_guard lock(mutex_);
  texts_[std::move(id)] = std::move(text);
}

bool FakeTray::shown() const {
  const std::lock_guard lock(mutex_);
  return shown_;
}

// The handler isn't told the present state, only what `set_shown` reports later.
void FakeTray::on_shown_change(std::function<void(bool shown)> handler) {
  const std::lock_guard lock(mutex_);
  on_change_.push_back(std::move(handler));
}

// A handler may call back into the tray, for example `shown`, which would deadlock if the lock
// were still held. Handlers run on the caller's thread, even when the value is the same as before.
void FakeTray::set_shown(bool shown) {
  std::vector<std::function<void(bool)>> handlers;
  {
    const std::lock_guard lock(mutex_);
    shown_ = shown;
    handlers = on_change_;
  }
  for (const auto& handler : handlers) {
    handler(shown);
  }
}

std::string FakeTray::tooltip() const {
  const std::lock_guard lock(mutex_);
  return tooltip_;
}

std::map<std::string, std::string> FakeTray::texts() const {
  const std::lock_guard lock(mutex_);
  return texts_;
}

void FakeShell::add_menu_handler(MenuHandler handler) {
  const std::lock_guard lock(mutex_);
  handlers_.push_back(std::move(handler));
}

// The shell owns the tray. A second success destroys the first tray, and pointers to it no longer
// hold; a failure leaves it in place.
std::expected<shell::Tray*, std::string> FakeShell::create_tray(std::string tooltip,
                                                                const shell::Menu& menu) {
  const std::lock_guard lock(mutex_);
  if (tray_failure) {
    return std::unexpected(*tray_failure);
  }
  tray_ = std::make_unique<FakeTray>(std::move(tooltip), menu);
  return tray_.get();
}

shell::Outcome FakeShell::notify(std::string_view title, std::string_view body) {
  const std::lock_guard lock(mutex_);
  if (notice_failure) {
    return std::unexpected(*notice_failure);
  }
  notices_.push_back(fmt::format("{}: {}", title, body));
  return {};
}

shell::Outcome FakeShell::open_in_browser(std::string_view address) {
  const std::lock_guard lock(mutex_);
  opened_.emplace_back(address);
  return {};
}

shell::Outcome FakeShell::emit_event(std::string_view name, const Json& payload) {
  const std::lock_guard lock(mutex_);
  if (event_failure) {
    return std::unexpected(*event_failure);
  }
  events_.push_back({std::string(name), write_json(payload)});
  return {};
}

// Returns like any other call; a restart shows up here as code 0.
void FakeShell::exit(int code) {
  const std::lock_guard lock(mutex_);
  exits_.push_back(code);
}

// Each handler gets the id, whether or not the menu has such an item. The lock is released first
// so that handlers can use the shell.
void FakeShell::pick(std::string_view item_id) {
  std::vector<MenuHandler> handlers;
  {
    const std::lock_guard lock(mutex_);
    handlers = handlers_;
  }
  for (const auto& handler : handlers) {
    handler(item_id);
  }
}

// Null until a tray has been created.
FakeTray* FakeShell::tray() const {
  const std::lock_guard lock(mutex_);
  return tray_.get();
}

std::vector<Event> FakeShell::events() const {
  const std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::string> FakeShell::notices() const {
  const std::lock_guard lock(mutex_);
  return notices_;
}

std::vector<std::string> FakeShell::opened() const {
  const std::lock_guard lock(mutex_);
  return opened_;
}

std::vector<int> FakeShell::exits() const {
  const std::lock_guard lock(mutex_);
  return exits_;
}

}  // namespace corvani::test
