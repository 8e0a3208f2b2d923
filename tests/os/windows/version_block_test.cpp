// The test program carries the program's resource, so it can read the version block and icon that
// Windows will show.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "base/files.h"

namespace corvani {
namespace {

using testing::ElementsAre;

// Reads the version resource of the running executable. The path is cut to the length Windows
// returns, which drops the padding of the buffer. An empty result means that the block could not
// be read, so callers check for that before they query it.
std::vector<std::byte> own_version_block() {
  std::wstring own(MAX_PATH, L'\0');
  own.resize(GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size())));
  std::vector<std::byte> block(GetFileVersionInfoSizeW(own.c_str(), nullptr));
  if (!GetFileVersionInfoW(own.c_str(), 0, static_cast<DWORD>(block.size()), block.data())) {
    block.clear();
  }
  return block;
}

// Looks a name up in the one string table that the key spells out. VerQueryValueW points into the
// block, so the block must outlive the query, and the text is copied out before returning. A name
// that is not found gives "(none)", which then shows in the failed comparison.
std::string text_of(std::vector<std::byte>& block, const std::wstring& name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = L"\\StringFileInfo\\040904B0\\" + name;
  if (!VerQueryValueW(block.data(), key.c_str(), &value, &length)) {
    return "(none)";
  }
  return path_to_utf8(static_cast<const wchar_t*>(value));
}

TEST(VersionBlock, NamesTheProductItsMakerAndItsVersion) {
  auto block = own_version_block();
  ASSERT_FALSE(block.empty());

  EXPECT_EQ(text_of(block, L"ProductName"), "Corvani");
  EXPECT_EQ(text_of(block, L"FileDescription"), "Corvani");
  EXPECT_EQ(text_of(block, L"CompanyName"), "dwensile");
  EXPECT_EQ(text_of(block, L"FileVersion"), "1.0.0-beta.5");
  EXPECT_EQ(text_of(block, L"ProductVersion"), "1.0.0-beta.5");

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
  const auto& numbers = *static_cast<const VS_FIXEDFILEINFO*>(value);
  // MAKELONG takes the low word first, so this is 0x00010000: major 1 in the high word, minor 0 in
  // the low one. The numeric fields have no room for "beta.5".
  EXPECT_EQ(numbers.dwFileVersionMS, MAKELONG(0, 1));  // 1.0
  EXPECT_EQ(numbers.dwFileVersionLS, 0U);              // .0.0
  EXPECT_EQ(numbers.dwProductVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(numbers.dwProductVersionLS, 0U);
  EXPECT_EQ(numbers.dwFileType, static_cast<DWORD>(VFT_APP));
}

// The layout of an icon group in a program's resources.
#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE width;  // 0 for 256.
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bits;
  DWORD bytes;
  // Packed to two bytes, an entry ends here at 14 bytes. With default alignment it would be padded
  // to 16, and the second entry would be read two bytes too late.
  WORD id;
};
struct IconGroup {
  WORD reserved;
  WORD type;
  WORD count;  // Of the entries that follow.
};
#pragma pack(pop)

TEST(VersionBlock, ComesWithTheIconInEverySize) {
  const HMODULE own = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(own, L"IDI_ICON1", RT_GROUP_ICON);
  ASSERT_NE(found, nullptr);
  const auto* group = static_cast<const IconGroup*>(LockResource(LoadResource(own, found)));
  ASSERT_NE(group, nullptr);
  // The entries start right behind the header, 6 bytes into the resource. The memory belongs to
  // the loaded module and is not freed.
  const auto* entries = reinterpret_cast<const IconGroupEntry*>(group + 1);

  std::vector<int> sizes;
  for (int i = 0; i < group->count; ++i) {
    const IconGroupEntry& entry = entries[i];
    sizes.push_back(entry.width == 0 ? 256 : entry.width);
    EXPECT_EQ(entry.bits, 32);
  }
  EXPECT_THAT(sizes, ElementsAre(16, 32, 64, 128, 256));
}

}  // namespace
}  // namespace corvani
