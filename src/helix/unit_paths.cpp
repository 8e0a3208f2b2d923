/*
 * Checks a path against the roots of its unit family and gives it back without trailing slashes,
 * or an error that quotes it.
 */
#include "helix/unit_paths.h"

#include <algorithm>
#include <initializer_list>

#include "base/text.h"

namespace corvani::helix {
namespace {

bool is_below(std::string_view path, std::string_view root) {
  // The slash keeps "/sdcardx" from passing as below "/sdcard". The index is in range, since a
  // path that starts with the root and differs from it is longer.
  return path == root || (path.starts_with(root) && path[root.size()] == '/');
}

// Without a step up and without the characters that would end a request line or a C string.
bool stays_inside(std::string_view path, std::initializer_list<std::string_view> roots) {
  // Only a whole piece ".." is refused; "a..b" passes. The explicit length 3 keeps the NUL in the
  // set.
  return std::ranges::any_of(roots, [&](std::string_view root) { return is_below(path, root); }) &&
         std::ranges::none_of(split(path, '/'),
                              [](std::string_view piece) { return piece == ".."; }) &&
         path.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

UnitResult<std::string> check_card_path(std::string_view path) {
  path = strip_trailing(path, "/");
  if (!stays_inside(path, {"/sdcard"})) {
    return invalid("\"{}\" is not a path on the SD card.", path);
  }
  return std::string(path);
}

UnitResult<std::string> check_usb_path(std::string_view path) {
  path = strip_trailing(path, "/");
  if (!stays_inside(path, {"/usba", "/usbc"})) {
    return invalid("\"{}\" is not a path on the USB drive.", path);
  }
  return std::string(path);
}

}  // namespace corvani::helix
