/*
 * Finds nodes in a file tree by path and computes file contents from offset and name length, so
 * none are stored.
 */
#include "sim/state/files.h"

#include <algorithm>

namespace corvani::sim {

const FileNode* FileNode::find(std::string_view path) const {
  const FileNode* node = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const auto name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty()) {
      // A leading, doubled or trailing slash leaves an empty part.
      continue;
    }
    const auto found = std::ranges::find(node->children, name, &FileNode::name);
    if (found == node->children.end()) {
      return nullptr;
    }
    node = &*found;
  }
  return node;
}

// Bytes depend on the absolute offset, so reads in pieces join up. Ten bytes from 8 of a 12-byte
// file give 4; from 12, none.
std::string file_bytes(const FileNode& file, std::size_t from, std::size_t count) {
  std::string bytes(from < file.size ? std::min(count, file.size - from) : 0, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(((from + i) * 31 + file.name.size()) & 0xFF);
  }
  return bytes;
}

}  // namespace corvani::sim
