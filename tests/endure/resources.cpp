/*
 * Counts the process's sockets and threads from the entries under /proc/self, adds heap and
 * resident memory, and formats them as one line.
 */
#include "endure/resources.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "support/heap_use.h"

namespace corvani::test {
namespace {

// An empty prefix counts every entry without reading links. A folder that can't be opened gives 0.
int count_entries(const std::filesystem::path& folder, std::string_view link_prefix) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (link_prefix.empty()) {
      ++count;
      continue;
    }
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    // An entry that vanished since the listing, or is no link, sets the error and isn't counted.
    if (!error && target.string().starts_with(link_prefix)) {
      ++count;
    }
  }
  return count;
}

std::size_t resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) {
      // From "VmRSS:   2048 kB" the number starts at the 2, and stoul stops at the space, giving
      // 2048.
      return std::stoul(line.substr(line.find_first_of("0123456789")));
    }
  }
  return 0;
}

}  // namespace

Resources resources_now() {
  return {.sockets = count_entries("/proc/self/fd", "socket:"),
          .threads = count_entries("/proc/self/task", ""),
          .heap_bytes = heap_in_use(),
          .resident_kib = resident_kib()};
}

std::string to_string(const Resources& resources) {
  return fmt::format("{} sockets, {} threads, {} KiB on the heap, {:.1f} MiB resident",
                     resources.sockets, resources.threads, resources.heap_bytes / 1024,
                     static_cast<double>(resources.resident_kib) / 1024);
}

}  // namespace corvani::test
