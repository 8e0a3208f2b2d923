#include "os/folders.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <bcrypt.h>
#include <sddl.h>
#include <shlobj.h>

#include "base/try.h"
#include "os/windows/system_error.h"

namespace corvani::os {
namespace {

constexpr int kMostNameTries = 16;

template <class T>
struct LocalFreed {
  void operator()(T* memory) const { LocalFree(memory); }
};

// Asks for the folder as it is, without creating it.
FileResult<Path> known_folder(const KNOWNFOLDERID& folder) {
  PWSTR text = nullptr;
  const HRESULT result = SHGetKnownFolderPath(folder, KF_FLAG_DEFAULT, nullptr, &text);
  // The text is the caller's to free even when the call fails.
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(text, CoTaskMemFree);
  if (FAILED(result)) {
    return std::unexpected(error_of(result));
  }
  return Path(text);
}

// "S-1-5-21-…", the account that runs this program.
FileResult<std::wstring> own_account() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    return std::unexpected(last_error());
  }
  const std::unique_ptr<void, decltype(&CloseHandle)> owned_token(token, CloseHandle);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  // Aligned for the pointers that TOKEN_USER holds, as new[] aligns every block.
  const auto buffer = std::make_unique<std::byte[]>(size);
  if (!GetTokenInformation(token, TokenUser, buffer.get(), size, &size)) {
    return std::unexpected(last_error());
  }
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(buffer.get())->User.Sid, &text)) {
    return std::unexpected(last_error());
  }
  const std::unique_ptr<wchar_t, LocalFreed<wchar_t>> owned_text(text);
  return std::wstring(text);
}

// Full control for this account, inherited by what is made inside, and nothing for anyone else:
// the folder's own list, not the one that it would inherit from the temporary folder.
FileResult<std::unique_ptr<void, LocalFreed<void>>> only_for_own_account() {
  TRY_ASSIGN(const std::wstring account, own_account());
  const std::wstring rules = L"D:P(A;OICI;FA;;;" + account + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(rules.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    return std::unexpected(last_error());
  }
  return std::unique_ptr<void, LocalFreed<void>>(descriptor);
}

FileResult<std::wstring> random_name() {
  std::array<std::uint8_t, 8> bytes{};
  const NTSTATUS status =
      BCryptGenRandom(nullptr, bytes.data(), bytes.size(), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) {
    return std::unexpected(std::make_error_code(std::errc::io_error));
  }
  std::wstring name = L"corvani-";
  for (const std::uint8_t byte : bytes) {
    constexpr std::wstring_view kDigits = L"0123456789abcdef";
    name += kDigits[byte >> 4U];
    name += kDigits[byte & 0xFU];
  }
  return name;
}

}  // namespace

FileResult<Path> configuration_root() { return known_folder(FOLDERID_RoamingAppData); }

FileResult<Path> local_state_root() { return known_folder(FOLDERID_LocalAppData); }

FileResult<Path> create_private_folder() {
  std::array<wchar_t, MAX_PATH + 1> temporary{};
  const DWORD length = GetTempPathW(static_cast<DWORD>(temporary.size()), temporary.data());
  if (length == 0 || length >= temporary.size()) {
    return std::unexpected(last_error());
  }
  TRY_ASSIGN(const auto descriptor, only_for_own_account());
  SECURITY_ATTRIBUTES attributes{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                 .lpSecurityDescriptor = descriptor.get(),
                                 .bInheritHandle = FALSE};
  std::error_code error;
  // A name that is taken may be another program's folder, so it is never reused.
  for (int attempt = 0; attempt < kMostNameTries; ++attempt) {
    TRY_ASSIGN(const std::wstring name, random_name());
    const Path folder = Path(temporary.data()) / name;
    if (CreateDirectoryW(folder.c_str(), &attributes)) {
      return folder;
    }
    error = last_error();
    if (error.value() != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  return std::unexpected(error);
}

}  // namespace corvani::os
