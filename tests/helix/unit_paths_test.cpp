/*
 * Checks which paths are accepted for the SD card and the USB drives, how an accepted path is
 * trimmed, and how a refused one is quoted in its error.
 */
#include "helix/unit_paths.h"

#include <gmock/gmock.h>

namespace corvani::helix {
namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

TEST(UnitPaths, CardPathsStayOnTheCard) {
  // Slashes at the end are removed, but a double one inside is kept. A segment is refused when it
  // is exactly two dots, so `..x` and `...` pass.
  for (const auto& [path, checked] : Cases{
           {"/sdcard", "/sdcard"},
           {"/sdcard/", "/sdcard"},
           {"/sdcard//Music//", "/sdcard//Music"},
           {"/sdcard/..x", "/sdcard/..x"},
           {"/sdcard/...", "/sdcard/..."},
       }) {
    EXPECT_EQ(check_card_path(path), checked) << path;
  }
  // The error quotes the path after trimming, so "/" shows as empty. The case with a NUL gives its
  // length of 11, since a plain literal would end at that character.
  for (const auto& [path, shown] : Cases{
           {"/sdcards", "/sdcards"},
           {"sdcard/x", "sdcard/x"},
           {"/", ""},
           {"", ""},
           {"/sdcard/../etc", "/sdcard/../etc"},
           {"/sdcard/a/..", "/sdcard/a/.."},
           {"/sdcard/a\nb", "/sdcard/a\nb"},
           {"/sdcard/a\rb", "/sdcard/a\rb"},
           {std::string("/sdcard/a\0b", 11), std::string("/sdcard/a\0b", 11)},
       }) {
    EXPECT_EQ(check_card_path(path), std::unexpected(CommandError(CommandError::Invalid{fmt::format(
                                         "\"{}\" is not a path on the SD card.", shown)})))
        << path;
  }
}

TEST(UnitPaths, UsbPathsStayOnTheDrives) {
  for (const auto& [path, checked] : Cases{
           {"/usba", "/usba"},
           {"/usbc/x/", "/usbc/x"},
       }) {
    EXPECT_EQ(check_usb_path(path), checked) << path;
  }
  // /usba and /usbc pass above while /usbb doesn't, and /usbax shows that the whole first segment
  // must match.
  for (const std::string path : {"/usbb", "/usbax", "/usba/../usbb", "/sdcard", "usba"}) {
    const auto checked = check_usb_path(path);
    ASSERT_FALSE(checked) << path;
    EXPECT_EQ(to_string(checked.error()),
              fmt::format("\"{}\" is not a path on the USB drive.", path));
  }
}

}  // namespace
}  // namespace corvani::helix
