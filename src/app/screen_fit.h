#pragma once

#include <optional>

#include "shell/window.h"

namespace corvani::app {

struct Fit {
  shell::Size inner_size;
  shell::Position position;
  bool operator==(const Fit&) const = default;
};

// A window that is too large for the work area in either direction is shrunk only where it is
// too large, and centred on both axes. Nothing when it fits. All in physical pixels.
std::optional<Fit> fit_into(shell::Size outer, shell::Size inner, shell::WorkArea area);

// Once, at start: a remembered window may be larger than the screen of now.
void fit_to_screen(shell::Window& window);

}  // namespace corvani::app
