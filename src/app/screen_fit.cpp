/*
 * Works out a smaller size and a centred place for a window that overflows the work area, then
 * applies them. The arithmetic takes plain sizes and touches no window; the caller reads the
 * window, asks for the answer and sets the size before the position. With no work area known, or a
 * window that already fits, nothing is changed.
 */
#include "app/screen_fit.h"

#include <algorithm>
#include <cstdint>

#include "base/log.h"

namespace corvani::app {
namespace {

constexpr Log kLog("corvani_lib::screen_fit");

// Unsigned subtraction below zero would wrap to a huge size; here it stops at 0.
std::uint32_t less_or_none(std::uint32_t from, std::uint32_t taken) {
  return from > taken ? from - taken : 0;
}

}  // namespace

std::optional<Fit> fit_into(shell::Size outer, shell::Size inner, shell::WorkArea area) {
  if (outer.width <= area.size.width && outer.height <= area.size.height) {
    return std::nullopt;
  }
  const std::uint32_t width = std::min(outer.width, area.size.width);
  const std::uint32_t height = std::min(outer.height, area.size.height);
  // The frame keeps its size and the content gives way. Outer 1000×900, inner 984×861 and an area
  // of 1920×800 make a frame of 16×39, so the inner size becomes 984×761, placed 460 from the left
  // and 0 from the top.
  const std::uint32_t frame_width = less_or_none(outer.width, inner.width);
  const std::uint32_t frame_height = less_or_none(outer.height, inner.height);
  // The offset is made a signed 64-bit number before the sum, so that a negative origin, as on a
  // monitor left of the primary one, stays negative.
  return Fit{
      .inner_size = {less_or_none(width, frame_width), less_or_none(height, frame_height)},
      .position = {static_cast<std::int32_t>(
                       area.position.x +
                       static_cast<std::int64_t>(less_or_none(area.size.width, width) / 2)),
                   static_cast<std::int32_t>(
                       area.position.y +
                       static_cast<std::int64_t>(less_or_none(area.size.height, height) / 2))},
  };
}

void fit_to_screen(shell::Window& window) {
  auto area = window.current_work_area();
  if (!area) {
    area = window.primary_work_area();
  }
  if (!area) {
    return;
  }
  const auto fit = fit_into(window.outer_size(), window.inner_size(), *area);
  if (!fit) {
    return;
  }
  kLog.info("The window is bigger than the screen; fitting it to {}\u00d7{}", fit->inner_size.width,
            fit->inner_size.height);
  window.set_inner_size(fit->inner_size);
  window.set_outer_position(fit->position);
}

}  // namespace corvani::app
