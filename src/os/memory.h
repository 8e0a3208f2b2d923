#pragma once

namespace corvani::os {

// Has every large block of memory go back to the system as soon as it is freed, so that buffers
// that the window allocates and frees for every frame that it draws do not leave the heap larger.
// Called first thing, before anything allocates.
void give_large_blocks_back();

}  // namespace corvani::os
