#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/embedded_files.h"

namespace corvani::shell {

struct ServedFile {
  std::string content_type;
  std::string body;
  bool operator==(const ServedFile&) const = default;
};

// The embedded file at exactly this path, as the page's origin serves it: a page carries its
// security policy. Nothing for a path that names no file.
std::optional<ServedFile> serve_embedded_file(EmbeddedFiles files, std::string_view path,
                                              std::string_view security_policy);

std::string_view content_type_of(std::string_view path);

}  // namespace corvani::shell
