#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvani::shell {

struct EmbeddedFile {
  std::string_view path;  // In the page's origin: "/index.html".
  std::string_view brotli;
  std::size_t size = 0;  // Once decompressed.

  // Of a page's own inline scripts, which alone may run inline: "'sha256-…'", separated by blanks.
  std::string_view script_hashes;
};

using EmbeddedFiles = std::span<const EmbeddedFile>;

// The built page. Only the program has it: the build generates this function.
EmbeddedFiles embedded_page();

// The content of the file with exactly this path.
std::optional<std::string> read_embedded_file(EmbeddedFiles files, std::string_view path);

}  // namespace corvani::shell
