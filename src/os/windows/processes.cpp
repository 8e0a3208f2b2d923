#include "os/processes.h"

#include <windows.h>

#include "os/windows/system_error.h"

namespace corvani::os {
namespace {

// One word of a command line, as the runtime's reading of the line gives it back: quoted where
// it holds a blank or a quote, with each backslash doubled only where a quote follows it.
void append_word(std::wstring& line, const std::wstring& word) {
  if (!line.empty()) {
    line += L' ';
  }
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += word;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t character : word) {
    if (character == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    line += character;
    backslashes = 0;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace

FileResult<void> start_detached(const Path& program, const std::vector<std::string>& arguments) {
  std::wstring line;
  append_word(line, program.wstring());
  for (const std::string& word : arguments) {
    append_word(line, path_from_utf8(word).wstring());
  }
  STARTUPINFOW start{.cb = sizeof(STARTUPINFOW)};
  PROCESS_INFORMATION started{};
  // No handle of this program's is inherited, and the program has no console of ours.
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &start,
                      &started)) {
    return std::unexpected(last_error());
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return {};
}

}  // namespace corvani::os
