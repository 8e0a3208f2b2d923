#pragma once

#include <optional>
#include <string>

#include "base/json.h"

namespace corvani::helix {

enum class FileEntryKind { folder, file };

Json to_json(FileEntryKind kind);

// One entry of a folder on a Helix unit's SD card.
struct FileEntry {
  std::string name;
  FileEntryKind kind = FileEntryKind::file;

  bool operator==(const FileEntry&) const = default;
};

Json to_json(const FileEntry& entry);

// An object names a folder with "type" 2; a plain text is a file. None without a name.
std::optional<FileEntry> read_file_entry(const Json& element);

// One entry of a folder on a B-series unit's USB drive.
struct FolderEntry {
  std::string name;
  bool folder = false;

  bool operator==(const FolderEntry&) const = default;
};

Json to_json(const FolderEntry& entry);

// An object names its folder by "dir" or "type"; a plain text by a trailing "/". The name is kept
// as sent, for it goes back to the unit as part of a path. None without a name.
std::optional<FolderEntry> read_folder_entry(const Json& element);

}  // namespace corvani::helix
