#include "os/memory.h"

namespace corvani::os {

// The Windows heap already takes a block of more than half a megabyte straight from the system,
// and gives it straight back.
void give_large_blocks_back() {}

}  // namespace corvani::os
