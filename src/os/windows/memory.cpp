#include "os/memory.h"

namespace corvani::os {

// The Windows heap already takes a block of more than half a megabyte straight from the system,
// and gives it straight back, in every process.
void give_large_blocks_back() {}

void with_children_giving_large_blocks_back(const std::function<void()>& start) { start(); }

}  // namespace corvani::os
