#include "os/paths.h"

namespace corvani::os {

bool is_plain_file_name(const Path& component) {
  // The system would end the name at a NUL.
  const std::string& name = component.native();
  return !name.empty() && name != "." && name != ".." && !name.contains('/') &&
         !name.contains('\0');
}

std::size_t root_name_bytes(std::string_view) { return 0; }

}  // namespace corvani::os
