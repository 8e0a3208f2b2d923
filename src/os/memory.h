#pragma once

#include <functional>

namespace corvani::os {

// Has every large block of memory go back to the system as soon as it is freed, so that buffers
// that the window allocates and frees for every frame that it draws do not leave the heap larger.
// Called first thing, before anything allocates.
void give_large_blocks_back();

// Runs `start`, and has the processes that it starts give large blocks back as this one does: the
// web engine's own, which draw the page. What the program starts later (the user's browser, an
// installer) runs as the system sets it.
void with_children_giving_large_blocks_back(const std::function<void()>& start);

}  // namespace corvani::os
