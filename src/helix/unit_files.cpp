/*
 * Reads folder listings from both unit families, where an entry may be an object or a plain text,
 * and writes the entries as JSON. The two readers differ in how they tell a folder and in how they
 * take the name, so neither can stand in for the other.
 */
#include "helix/unit_files.h"

#include "base/text.h"
#include "helix/reply.h"

namespace corvani::helix {
namespace {

constexpr double kFolderType = 2;

// Accepts the integer 2 in either integer form; a 2.0 held as a double does not count.
bool is_integer_two(const Json* value) {
  return value && ((value->is_int64() && value->get_int64() == 2) ||
                   (value->is_uint64() && value->get_uint64() == 2));
}

}  // namespace

Json to_json(FileEntryKind kind) {
  return boost::json::string(kind == FileEntryKind::folder ? "folder" : "file");
}

Json to_json(const FileEntry& entry) {
  return json_object({{"name", entry.name}, {"kind", entry.kind}});
}

std::optional<FileEntry> read_file_entry(const Json& element) {
  if (!element.is_object()) {
    auto name = value_text(&element);
    if (!name) {
      return std::nullopt;
    }
    return FileEntry{.name = *std::move(name), .kind = FileEntryKind::file};
  }
  auto name = value_text(member(element, "name"));
  if (!name) {
    return std::nullopt;
  }
  // A missing type is an empty optional, which never equals 2, so the entry is a file.
  const bool folder = value_number(member(element, "type")) == kFolderType;
  return FileEntry{.name = *std::move(name),
                   .kind = folder ? FileEntryKind::folder : FileEntryKind::file};
}

Json to_json(const FolderEntry& entry) {
  return json_object({{"name", entry.name}, {"folder", entry.folder}});
}

std::optional<FolderEntry> read_folder_entry(const Json& element) {
  if (element.is_object()) {
    const auto name = if_string(member(element, "name"));
    if (!name || name->empty()) {
      return std::nullopt;
    }
    const Json* dir = member(element, "dir");
    const Json* type = member(element, "type");
    // Any one of the three signs is enough: "dir" false with "type" 2 is still a folder.
    const bool folder = (dir && dir->is_bool() && dir->get_bool()) || is_integer_two(type) ||
                        if_string(type) == "dir";
    return FolderEntry{.name = std::string(*name), .folder = folder};
  }
  if (const auto text = if_string(&element)) {
    // "Music/" gives the folder "Music", while "/" leaves no name and gives none. The folder test
    // below needs the text as it was before stripping.
    const std::string_view name = strip_trailing(*text, "/");
    if (name.empty()) {
      return std::nullopt;
    }
    return FolderEntry{.name = std::string(name), .folder = text->ends_with('/')};
  }
  return std::nullopt;
}

}  // namespace corvani::helix
