/*
 * Holds the web view in the main window, shows it in its remembered place and state, and reports
 * close requests and focus changes through one callback. The getters and setters for sizes,
 * positions and work areas speak in physical pixels, while the remembered state stays in Qt's
 * logical ones. Methods that go through `on_main_thread` may be called from other threads. Call
 * `show_as_remembered` before `when_on_screen`, which watches the native window that showing
 * creates.
 */
#include "shell/qt/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace corvani::shell::qt {
namespace {

using namespace std::chrono_literals;

// A window manager places and frames a window after it is shown: until then its frame is unknown.
constexpr auto kOnScreenLimit = 2s;

// Clamped at zero, since a negative value would wrap round to a huge unsigned one. 801 at a ratio
// of 1.25 is 1001.25 and gives 1001.
std::uint32_t physical(int logical, qreal ratio) {
  return static_cast<std::uint32_t>(std::max(0L, std::lround(logical * ratio)));
}

// The way back from `physical`: 1001 at 1.25 is 800.8 and gives 801 again. The 64-bit parameter
// holds unsigned sizes and signed positions alike.
int logical(std::int64_t physical, qreal ratio) {
  return static_cast<int>(std::lround(static_cast<double>(physical) / ratio));
}

WorkArea work_area_of(const QScreen& screen) {
  const QRect area = screen.availableGeometry();
  const qreal ratio = screen.devicePixelRatio();
  // The origin is rounded without the clamp of `physical`, because a screen to the left of or
  // above the primary one has negative coordinates.
  return {.position = {static_cast<std::int32_t>(std::lround(area.x() * ratio)),
                       static_cast<std::int32_t>(std::lround(area.y() * ratio))},
          .size = {physical(area.width(), ratio), physical(area.height(), ratio)}};
}

}  // namespace

MainWindow::MainWindow(QWebEnginePage* page, OnEvent on_event)
    : view_(new QWebEngineView(this)), on_event_(std::move(on_event)) {
  view_->setPage(page);
  setCentralWidget(view_);
}

void MainWindow::show_as_remembered(const std::optional<WindowState>& state) {
  if (state) {
    // Logical pixels, unlike in `work_area_of`: `state` saves logical geometry, and `setGeometry`
    // takes the same.
    std::vector<WorkArea> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
      const QRect area = screen->availableGeometry();
      screens.push_back({.position = {area.x(), area.y()},
                         .size = {static_cast<std::uint32_t>(area.width()),
                                  static_cast<std::uint32_t>(area.height())}});
    }
    const Size shown = size_to_show(screens, state->size);
    const QSize size(static_cast<int>(shown.width), static_cast<int>(shown.height));
    // When the saved position fails this check, only the size is applied and the window manager
    // chooses the place.
    if (can_be_reached(screens, state->position, shown)) {
      setGeometry(QRect(QPoint(state->position.x, state->position.y), size));
    } else {
      resize(size);
    }
  }
  // The state goes with the window as it is first shown, when the window manager reads it. Asked
  // for just after, it may reach a window manager that has not taken the window on yet, and that
  // passes it over.
  if (state && state->full_screen) {
    showFullScreen();
  } else if (state && state->maximised) {
    showMaximized();
  } else {
    QMainWindow::show();
  }
  raise();
  activateWindow();
}

WindowState MainWindow::state() const {
  // While the window is maximised or in full screen, `geometry` is the enlarged one. Saving the
  // normal one gives the window something to go back to when it leaves that state.
  const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
  return {.position = {normal.x(), normal.y()},
          .size = {static_cast<std::uint32_t>(std::max(1, normal.width())),
                   static_cast<std::uint32_t>(std::max(1, normal.height()))},
          .maximised = isMaximized(),
          .full_screen = isFullScreen()};
}

void MainWindow::set_full_screen(bool full_screen) {
  // Changes this one flag and keeps the others, so a maximised window is still maximised after
  // full screen.
  setWindowState(windowState().setFlag(Qt::WindowFullScreen, full_screen));
}

std::optional<WorkArea> MainWindow::current_work_area() const {
  const QScreen* screen = QMainWindow::screen();
  return screen ? std::optional(work_area_of(*screen)) : std::nullopt;
}

std::optional<WorkArea> MainWindow::primary_work_area() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? std::optional(work_area_of(*screen)) : std::nullopt;
}

Size MainWindow::outer_size() const {
  const QRect frame = frameGeometry();
  return {physical(frame.width(), devicePixelRatioF()),
          physical(frame.height(), devicePixelRatioF())};
}

Size MainWindow::inner_size() const {
  return {physical(width(), devicePixelRatioF()), physical(height(), devicePixelRatioF())};
}

void MainWindow::set_inner_size(Size size) {
  resize(logical(size.width, devicePixelRatioF()), logical(size.height, devicePixelRatioF()));
}

void MainWindow::set_outer_position(Position position) {
  move(logical(position.x, devicePixelRatioF()), logical(position.y, devicePixelRatioF()));
}

void MainWindow::show() {
  // The base class has to be named: a plain `show()` would call this method again without end.
  on_main_thread([this] { QMainWindow::show(); });
}

void MainWindow::hide() {
  on_main_thread([this] { QMainWindow::hide(); });
}

void MainWindow::unminimise() {
  // Only the minimised flag goes, so a window that was maximised before comes back maximised.
  on_main_thread([this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
}

void MainWindow::focus() {
  on_main_thread([this] {
    raise();
    activateWindow();
  });
}

// Gives what `changeEvent` last stored, so a requested change shows here only once Qt has reported
// it.
bool MainWindow::is_full_screen() const { return full_screen_; }

void MainWindow::leave_full_screen() {
  on_main_thread([this] { set_full_screen(false); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Whoever handles the request decides; the toolkit never closes the window by itself.
  event->ignore();
  on_event_(CloseRequested{});
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    on_event_(FocusChanged{.focused = isActiveWindow()});
  } else if (event->type() == QEvent::WindowStateChange) {
    full_screen_ = isFullScreen();
    if (!full_screen_) {
      // The page's element leaves full screen with the window, whichever of the two began it.
      view_->page()->triggerAction(QWebEnginePage::ExitFullScreen);
    }
  }
  QMainWindow::changeEvent(event);
}

// Runs `then` from the event loop, never within this call: on a coming turn if the window is
// already exposed, otherwise at its first expose or after `kOnScreenLimit`, whichever is earlier.
// The limit keeps the start from waiting forever where no expose comes.
void MainWindow::when_on_screen(std::function<void()> then) {
  on_screen_ = std::move(then);
  auto arrived = [this] {
    // Taking the function out empties `on_screen_`, so whichever of the timer and the event filter
    // arrives second finds nothing to run.
    if (auto then = std::exchange(on_screen_, nullptr)) {
      then();
    }
  };
  if (QWindow* handle = windowHandle(); handle && handle->isExposed()) {
    QTimer::singleShot(0, this, arrived);
    return;
  }
  if (QWindow* handle = windowHandle()) {
    handle->installEventFilter(this);
  }
  QTimer::singleShot(kOnScreenLimit, this, arrived);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == windowHandle() && on_screen_ &&
      windowHandle()->isExposed()) {
    windowHandle()->removeEventFilter(this);
    // Put off to the event loop, so that the callback does not run in the middle of delivering the
    // expose event.
    QTimer::singleShot(0, this, [this] {
      if (auto then = std::exchange(on_screen_, nullptr)) {
        then();
      }
    });
  }
  return QMainWindow::eventFilter(watched, event);
}

// On the window's own thread the work is done when this returns; from another thread it is only
// queued. Queued work belongs to this object and is dropped if the window is destroyed first.
void MainWindow::on_main_thread(std::function<void()> work) {
  if (QThread::currentThread() == thread()) {
    work();
  } else {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
  }
}

}  // namespace corvani::shell::qt
