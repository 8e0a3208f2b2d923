#pragma once

#include <cstdint>
#include <optional>
#include <variant>

namespace corvani::shell {

struct Position {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Position&) const = default;
};

struct Size {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const Size&) const = default;
};

// A monitor less its taskbar.
struct WorkArea {
  Position position;
  Size size;
  bool operator==(const WorkArea&) const = default;
};

// The window stays open; what closing means is up to whoever handles the event.
struct CloseRequested {};

struct FocusChanged {
  bool focused = false;
};

using WindowEvent = std::variant<CloseRequested, FocusChanged>;

// The application's one window. Sizes and positions are in physical pixels.
class Window {
 public:
  virtual ~Window() = default;

  // On the main thread only.
  virtual std::optional<WorkArea> current_work_area() const = 0;
  virtual std::optional<WorkArea> primary_work_area() const = 0;
  virtual Size outer_size() const = 0;
  virtual Size inner_size() const = 0;
  virtual void set_inner_size(Size size) = 0;
  virtual void set_outer_position(Position position) = 0;

  // From any thread.
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void unminimise() = 0;
  virtual void focus() = 0;
  virtual bool is_full_screen() const = 0;
  virtual void leave_full_screen() = 0;
};

}  // namespace corvani::shell
