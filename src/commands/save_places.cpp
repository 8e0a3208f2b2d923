/*
 * Remembers the file and the folder picked for saving and decides whether a destination falls
 * within them; it also derives a file name to suggest. Paths are compared as lists of parts and
 * not as text, and the disk is not consulted.
 */
#include "commands/save_places.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include "base/utf8.h"
#include "os/paths.h"

namespace corvani::commands {
namespace {

constexpr std::string_view kNoName = "file";

// The parts of a path, without the empty one of a trailing separator and without ".".
std::vector<Path> parts_of(const Path& path) {
  // A ".." is kept as a part of its own and not resolved, so callers have to deal with it.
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

// Replaces the file picked before; the folder picked stays allowed, and the other way round.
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
  // The destination must have more parts than the folder, as the folder itself is no file to
  // write. Comparing whole parts keeps "/a/bc/d" out of the folder "/a/b", though the text begins
  // alike.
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

std::string suggested_file_name(std::string_view card_name) {
  // Owns the characters that `name` and `last` view, so the result is copied out at the end.
  const std::string valid = to_valid_utf8(card_name);
  std::string_view name = valid;
  // A drive or a server names no file: "C:" is the drive's root, "C:Song.flac" a file on it.
  name.remove_prefix(os::root_name_bytes(name));
  std::string_view last;
  // Walks back from the end past empty parts and ".": "album/./" gives "album". A ".." stops the
  // walk and becomes "file".
  while (!name.empty()) {
    const auto separator = name.find_last_of("/\\");
    const std::string_view part =
        separator == std::string_view::npos ? name : name.substr(separator + 1);
    name = separator == std::string_view::npos ? std::string_view() : name.substr(0, separator);
    if (!part.empty() && part != ".") {
      last = part;
      break;
    }
  }
  if (last.empty() || last == "..") {
    return std::string(kNoName);
  }
  return std::string(last);
}

}  // namespace corvani::commands
