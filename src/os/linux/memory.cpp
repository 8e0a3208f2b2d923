#include "os/memory.h"

#include <malloc.h>

namespace corvani::os {
namespace {

// glibc's own starting point: a block of this size or more is mapped on its own.
constexpr int kMapBlocksFrom = 128 * 1024;

}  // namespace

// glibc maps a large block on its own and unmaps it when freed, but each such free raises the
// threshold to that block's size, up to 32 MiB. The window's frame, some 3 MB, is allocated and
// freed for every frame drawn while music plays, so after the first few frames those buffers come
// from the heap, and the small blocks that land between them keep it from shrinking: it grew by
// 30 to 45 MB. Setting the threshold keeps it where it starts.
void give_large_blocks_back() { mallopt(M_MMAP_THRESHOLD, kMapBlocksFrom); }

}  // namespace corvani::os
