#include "shell/window_state.h"

#include <algorithm>
#include <cstdint>

#include "base/json.h"

namespace corvani::shell {
namespace {

// Enough to grab the window by its top.
constexpr std::int64_t kReachableWidth = 100;
constexpr std::int64_t kReachableHeight = 40;

// More than the largest screens made, so that a window that fitted its screen comes back as it
// was; one larger than its screen is fitted to it at start all the same. A window of tens of
// thousands of pixels a side is never shown: the toolkit's software renderer falls over on it
// before it can be fitted.
constexpr std::uint32_t kLongestSide = 8192;

std::optional<std::int32_t> coordinate(const JsonObject& object, std::string_view key) {
  const Json* value = object.if_contains(key);
  const std::int64_t* number = value ? value->if_int64() : nullptr;
  if (!number || *number < INT32_MIN || *number > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*number);
}

std::optional<std::uint32_t> length(const JsonObject& object, std::string_view key) {
  const auto number = if_unsigned(object.if_contains(key));
  if (!number || *number == 0 || *number > UINT32_MAX) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(*number, kLongestSide));
}

bool flag(const JsonObject& object, std::string_view key) {
  const Json* value = object.if_contains(key);
  return value && value->is_bool() && value->get_bool();
}

}  // namespace

std::optional<WindowState> read_window_state(const Path& file) {
  const auto text = read_file(file);
  if (!text) {
    return std::nullopt;
  }
  const auto json = parse_json(*text);
  const JsonObject* object = json ? json->if_object() : nullptr;
  if (!object) {
    return std::nullopt;
  }
  const auto x = coordinate(*object, "x");
  const auto y = coordinate(*object, "y");
  const auto width = length(*object, "width");
  const auto height = length(*object, "height");
  if (!x || !y || !width || !height) {
    return std::nullopt;
  }
  return WindowState{.position = {*x, *y},
                     .size = {*width, *height},
                     .maximised = flag(*object, "maximised"),
                     .full_screen = flag(*object, "fullScreen")};
}

FileResult<void> write_window_state(const Path& file, const WindowState& state) {
  const Json json = json_object({
      {"x", state.position.x},
      {"y", state.position.y},
      {"width", state.size.width},
      {"height", state.size.height},
      {"maximised", state.maximised},
      {"fullScreen", state.full_screen},
  });
  return replace_file(file, write_json_pretty(json));
}

Size size_to_show(std::span<const WorkArea> screens, Size size) {
  if (screens.empty()) {
    return size;
  }
  std::uint64_t widest = 0;
  std::uint64_t tallest = 0;
  for (const WorkArea& screen : screens) {
    widest = std::max<std::uint64_t>(widest, screen.size.width);
    tallest = std::max<std::uint64_t>(tallest, screen.size.height);
  }
  return {static_cast<std::uint32_t>(std::min<std::uint64_t>(size.width, widest + 1)),
          static_cast<std::uint32_t>(std::min<std::uint64_t>(size.height, tallest + 1))};
}

bool can_be_reached(std::span<const WorkArea> screens, Position position, Size size) {
  return std::ranges::any_of(screens, [&](const WorkArea& screen) {
    const std::int64_t left = std::max<std::int64_t>(position.x, screen.position.x);
    const std::int64_t top = std::max<std::int64_t>(position.y, screen.position.y);
    const std::int64_t right = std::min<std::int64_t>(
        std::int64_t{position.x} + size.width, std::int64_t{screen.position.x} + screen.size.width);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{position.y} + size.height,
                               std::int64_t{screen.position.y} + screen.size.height);
    return right - left >= kReachableWidth && bottom - top >= kReachableHeight;
  });
}

}  // namespace corvani::shell
