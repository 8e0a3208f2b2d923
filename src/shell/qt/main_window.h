#pragma once

#include <QMainWindow>
#include <QWebEngineView>
#include <atomic>
#include <functional>
#include <optional>

#include "shell/window.h"
#include "shell/window_state.h"

namespace corvani::shell::qt {

class MainWindow : public QMainWindow, public Window {
  Q_OBJECT

 public:
  using OnEvent = std::function<void(const WindowEvent&)>;

  MainWindow(QWebEnginePage* page, OnEvent on_event);

  QWebEngineView& view() { return *view_; }

  // Shows the window, visible and focused, in the remembered state where that still fits the
  // screens of now.
  void show_as_remembered(const std::optional<WindowState>& state);
  WindowState state() const;

  void set_full_screen(bool full_screen);

  // Calls `then` once, when the window is first on the screen with its frame, or after a while if
  // it never shows.
  void when_on_screen(std::function<void()> then);

  std::optional<WorkArea> current_work_area() const override;
  std::optional<WorkArea> primary_work_area() const override;
  Size outer_size() const override;
  Size inner_size() const override;
  void set_inner_size(Size size) override;
  void set_outer_position(Position position) override;

  void show() override;
  void hide() override;
  void unminimise() override;
  void focus() override;
  bool is_full_screen() const override;
  void leave_full_screen() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs `work` on the main thread: at once when called there.
  void on_main_thread(std::function<void()> work);

  QWebEngineView* view_;
  OnEvent on_event_;
  std::function<void()> on_screen_;
  std::atomic<bool> full_screen_ = false;
};

}  // namespace corvani::shell::qt
