#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "shell/embedded_files.h"
#include "shell/window.h"

namespace corvani::shell {

// An ordinary decorated, resizable window that the system places. Sizes are in logical pixels.
struct WindowDescription {
  std::string title;
  std::string page;  // The embedded file that it shows: "index.html".
  Size inner_size;
  Size minimum_inner_size;
};

struct Configuration {
  std::string product_name;
  WindowDescription window;
  EmbeddedFiles files;

  // The content security policy of every embedded page. The shell's own scripts and its command
  // channel need no entry in it.
  std::string security_policy;

  // The only addresses that the page may open in the system's browser, compared exactly.
  std::vector<std::string> allowed_addresses;

  // Without these, the window's place and the page's local storage last for one run only.
  std::optional<Path> window_state_file;
  std::optional<Path> web_storage_folder;
};

}  // namespace corvani::shell
