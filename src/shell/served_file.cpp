/*
 * Finds an embedded file by its path, reads it and names its content type from the extension. HTML
 * pages also get the security policy written into them, extended with the script hashes stored for
 * that file; other files are passed on as read. A file that is not found or cannot be read gives
 * an empty result.
 */
#include "shell/served_file.h"

#include <algorithm>
#include <array>
#include <utility>

#include "shell/security_policy.h"

namespace corvani::shell {
namespace {

constexpr std::string_view kPageType = "text/html;charset=utf-8";

}  // namespace

std::string_view content_type_of(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kTypes{{
      {".html", kPageType},
      {".js", "text/javascript;charset=utf-8"},
      {".css", "text/css;charset=utf-8"},
      {".json", "application/json"},
      {".txt", "text/plain;charset=utf-8"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".jpg", "image/jpeg"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
  }};
  const std::size_t dot = path.rfind('.');
  // From the last dot on, so "app.min.js" gives ".js". The comparison is exact: ".JS" is not in
  // the table and gets the general binary type.
  const std::string_view extension = dot == std::string_view::npos ? "" : path.substr(dot);
  const auto* known =
      std::ranges::find(kTypes, extension, &std::pair<std::string_view, std::string_view>::first);
  return known == kTypes.end() ? "application/octet-stream" : known->second;
}

std::optional<ServedFile> serve_embedded_file(EmbeddedFiles files, std::string_view path,
                                              std::string_view security_policy) {
  // The entry itself is needed besides the content, because it carries the script hashes.
  const auto file = std::ranges::find(files, path, &EmbeddedFile::path);
  if (file == files.end()) {
    return std::nullopt;
  }
  auto content = read_embedded_file(files, path);
  if (!content) {
    return std::nullopt;
  }
  const std::string_view type = content_type_of(path);
  if (type == kPageType) {
    // The new page is built in full before it replaces the content it was made from.
    content = with_security_policy(*content,
                                   policy_with_script_hashes(security_policy, file->script_hashes));
  }
  return ServedFile{std::string(type), *std::move(content)};
}

}  // namespace corvani::shell
