#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/files.h"
#include "base/guarded.h"

namespace corvani::commands {

// The places that the user chose in the save dialogs during this run. The page may save only
// there: to the file picked last, or into the folder picked last and the folders below it.
class SavePlaces {
 public:
  void set_save_file(Path file);
  void set_save_folder(Path folder);

  // The destination as it is to be written, when it is the chosen file or lies inside the chosen
  // folder; none otherwise. Paths are compared part by part, so separators written twice or at
  // the end make no difference, and ".." never leads out of the folder.
  std::optional<Path> allowed_destination(std::string_view destination) const;

 private:
  Guarded<std::optional<Path>> file_;
  Guarded<std::optional<Path>> folder_;
};

// The name that the save dialog suggests for a card path or a name: its last part, "/" and "\"
// both separating parts; "file" when that is no name.
std::string suggested_file_name(std::string_view name);

}  // namespace corvani::commands
