#include "os/installer.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include "os/windows/system_error.h"

namespace corvani::os {

UpdatePlatform update_platform() {
  return {.os = "windows", .feed_entry = "windows-x86_64", .installer_name = "corvani-setup.exe"};
}

// Through the shell rather than CreateProcess, which refuses a program that asks to run as
// administrator; the shell asks the user for that instead.
FileResult<void> start_installer(const Path& installer) {
  // The shell may hand the start to extensions that need COM on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW start{
      .cbSize = sizeof(SHELLEXECUTEINFOW),
      // Returns once the installer runs, and shows no message of its own if it cannot.
      .fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI,
      .lpVerb = L"open",
      .lpFile = installer.c_str(),
      .lpParameters = L"--passive",
      .lpDirectory = nullptr,
      .nShow = SW_SHOWNORMAL,
  };
  const bool started = ShellExecuteExW(&start);
  const std::error_code error = started ? std::error_code() : last_error();
  if (SUCCEEDED(com)) {
    CoUninitialize();
  }
  if (!started) {
    return std::unexpected(error);
  }
  return {};
}

}  // namespace corvani::os
