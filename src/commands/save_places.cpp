#include "commands/save_places.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include "os/paths.h"

namespace corvani::commands {
namespace {

// The parts of a path, without the empty one of a trailing separator and without ".".
std::vector<Path> parts_of(const Path& path) {
  std::vector<Path> parts;
  for (const Path& part : path) {
    if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
  }
  return parts;
}

Path joined(const std::vector<Path>& parts) {
  Path path;
  for (const Path& part : parts) {
    path /= part;
  }
  return path;
}

}  // namespace

void SavePlaces::set_save_file(Path file) { file_.exchange(std::move(file)); }

void SavePlaces::set_save_folder(Path folder) { folder_.exchange(std::move(folder)); }

std::optional<Path> SavePlaces::allowed_destination(std::string_view destination) const {
  const std::vector<Path> parts = parts_of(path_from_utf8(destination));
  if (parts.empty()) {
    return std::nullopt;
  }
  const auto file = file_.get();
  if (file && parts_of(*file) == parts) {
    return joined(parts);
  }
  const auto folder = folder_.get();
  if (!folder) {
    return std::nullopt;
  }
  const std::vector<Path> inside = parts_of(*folder);
  if (parts.size() <= inside.size() ||
      !std::ranges::equal(inside, parts | std::views::take(inside.size()))) {
    return std::nullopt;
  }
  if (!std::all_of(parts.begin() + static_cast<std::ptrdiff_t>(inside.size()), parts.end(),
                   os::is_plain_file_name)) {
    return std::nullopt;
  }
  return joined(parts);
}

}  // namespace corvani::commands
