#pragma once

#include <cstddef>

// What this program holds on the heap through operator new, which is where a reply or a file held
// whole would be. The test program's operator new keeps the count.
namespace corvani::test {

std::size_t heap_in_use();

// The most held since `reset_heap_peak`, which starts the count again from what is held then.
std::size_t heap_peak_since_reset();
void reset_heap_peak();

// All that operator new has handed out since the program started, whether or not it was given back:
// the work of putting data together, which a copy made again and again shows where a peak does not.
std::size_t heap_handed_out();

}  // namespace corvani::test
