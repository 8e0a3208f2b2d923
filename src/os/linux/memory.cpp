#include "os/memory.h"

#include <cstdlib>
#include <string>

#include <malloc.h>

namespace corvani::os {
namespace {

// glibc's own starting point: a block of this size or more is mapped on its own.
constexpr int kMapBlocksFrom = 128 * 1024;

// A program started with this in its environment sets the same threshold before it allocates.
constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kThresholdTunable[] = "glibc.malloc.mmap_threshold";

}  // namespace

// glibc maps a large block on its own and unmaps it when freed, but each such free raises the
// threshold to that block's size, up to 32 MiB. The window's frame, some 3 MB, is allocated and
// freed for every frame drawn while music plays, so after the first few frames those buffers come
// from the heap, and the small blocks that land between them keep it from shrinking: it grew by
// 30 to 45 MB. Setting the threshold keeps it where it starts.
void give_large_blocks_back() { mallopt(M_MMAP_THRESHOLD, kMapBlocksFrom); }

// The engine's renderer does the same with what it paints, some 6 MB more. Its processes read the
// setting when they start; those started later from the engine's first ones inherit it. A setting
// that the user made stays as it is.
void with_children_giving_large_blocks_back(const std::function<void()>& start) {
  const char* given = std::getenv(kTunables);
  const std::string before = given ? given : "";
  if (before.contains(kThresholdTunable)) {
    start();
    return;
  }
  const std::string setting = std::string(kThresholdTunable) + "=" + std::to_string(kMapBlocksFrom);
  setenv(kTunables, (before.empty() ? setting : before + ":" + setting).c_str(), 1);
  start();
  if (given) {
    setenv(kTunables, before.c_str(), 1);
  } else {
    unsetenv(kTunables);
  }
}

}  // namespace corvani::os
