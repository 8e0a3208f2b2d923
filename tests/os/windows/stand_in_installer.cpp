// Stands in for an installer. Once a file "go" appears beside it, it writes there the path under
// which it runs and each of its arguments, one a line in UTF-8, and ends.
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include <shellapi.h>

#include "base/files.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::wstring own(MAX_PATH, L'\0');
  own.resize(GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size())));
  const corvani::Path program(own);
  using namespace std::chrono_literals;
  for (auto waited = 0ms; !std::filesystem::exists(program.parent_path() / "go"); waited += 50ms) {
    if (waited > 10s) {
      return 1;
    }
    std::this_thread::sleep_for(50ms);
  }

  std::string lines = corvani::path_to_utf8(program) + "\n";
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    lines += corvani::path_to_utf8(arguments[i]) + "\n";
  }
  LocalFree(arguments);
  const corvani::Path beside = program.parent_path() / "started-with.txt";
  return corvani::write_file(beside, lines) ? 0 : 1;
}
