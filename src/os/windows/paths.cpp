#include "os/paths.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <string_view>

namespace corvani::os {
namespace {

// Besides the separators, ":" names a drive or a file's stream, and "*" and "?" are wildcards.
constexpr std::wstring_view kReserved = L"<>:\"/\\|?*";

// Names that open a device in any folder, with any extension: "nul.txt" is NUL.
constexpr std::array<std::wstring_view, 32> kDevices{
    L"CON",  L"PRN",  L"AUX",  L"NUL",  L"CONIN$", L"CONOUT$", L"COM0", L"COM1",
    L"COM2", L"COM3", L"COM4", L"COM5", L"COM6",   L"COM7",    L"COM8", L"COM9",
    L"COM¹", L"COM²", L"COM³", L"LPT0", L"LPT1",   L"LPT2",    L"LPT3", L"LPT4",
    L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9",   L"LPT¹",    L"LPT²", L"LPT³"};

bool is_device(std::wstring_view name) {
  std::wstring_view stem = name.substr(0, name.find(L'.'));
  stem = stem.substr(0, stem.find_last_not_of(L' ') + 1);
  const auto same_letters = [](wchar_t a, wchar_t b) {
    return std::towupper(a) == std::towupper(b);
  };
  return std::ranges::any_of(kDevices, [&](std::wstring_view device) {
    return std::ranges::equal(stem, device, same_letters);
  });
}

}  // namespace

bool is_plain_file_name(const Path& component) {
  const std::wstring_view name = component.native();
  if (name.empty() || name == L"." || name == L"..") {
    return false;
  }
  if (std::ranges::any_of(name, [](wchar_t c) { return c < L' ' || kReserved.contains(c); })) {
    return false;
  }
  // The system drops dots and blanks at the end of a name, so "a." would be written as "a", and
  // ". ." as the folder itself.
  if (name.ends_with(L'.') || name.ends_with(L' ')) {
    return false;
  }
  return !is_device(name);
}

std::size_t root_name_bytes(std::string_view path) {
  const auto is_separator = [](char c) { return c == '/' || c == '\\'; };
  const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (path.size() >= 2 && is_letter(path[0]) && path[1] == ':') {
    return 2;
  }
  // A server's name stands alone after two separators, up to the next.
  if (path.size() > 2 && is_separator(path[0]) && is_separator(path[1]) && !is_separator(path[2])) {
    return std::min(path.find_first_of("/\\", 2), path.size());
  }
  return 0;
}

}  // namespace corvani::os
