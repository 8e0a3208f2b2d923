#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "base/files.h"

namespace corvani::shell {

// Nothing when the user cancelled; a failure says why the picked place is no local path.
using Picked = std::expected<std::optional<Path>, std::string>;

// May be used from any thread. The outcome is reported once, on the main thread, unless the
// application exits while the dialog is open.
class FileDialogs {
 public:
  using Report = std::function<void(Picked)>;

  virtual ~FileDialogs() = default;

  virtual void pick_folder(Report report) = 0;
  virtual void pick_save_file(std::string suggested_name, Report report) = 0;
};

}  // namespace corvani::shell
