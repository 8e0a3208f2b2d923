#pragma once

#include <string>
#include <string_view>

#include "helix/command_error.h"

// Paths that a person picks are confined to the unit's own card or drives.
namespace corvani::helix {

// A path on a Helix unit's SD card, "/sdcard" or below it, without its trailing slashes.
UnitResult<std::string> check_card_path(std::string_view path);

// A path on a B-series unit's USB drives, "/usba" or "/usbc" or below them, without its trailing
// slashes.
UnitResult<std::string> check_usb_path(std::string_view path);

}  // namespace corvani::helix
