#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace corvani::sim {

// A file or folder on a Helix unit's SD card or a USB drive. A file's bytes are made up when it is
// read, `size` of them.
struct FileNode {
  std::string name;
  bool folder = false;
  std::vector<FileNode> children;
  std::size_t size = 0;
  bool operator==(const FileNode&) const = default;

  // The node at a path below this one ("Music/Salt Roads"), or none.
  const FileNode* find(std::string_view path) const;
};

// The made-up bytes of a file, the same every time: `count` of them from `from` on, so that a long
// file need not be held whole.
std::string file_bytes(const FileNode& file, std::size_t from, std::size_t count);

}  // namespace corvani::sim
