/*
 * Replaces the program's global operator new and delete to count heap use. Allocation goes through
 * allocate and deallocation through release, which add and subtract the usable size of the block,
 * so in_use balances without a stored size. The counters are atomic because any thread may
 * allocate.
 */
#include "support/heap_use.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace corvani::test {
namespace {

std::atomic<std::size_t> in_use = 0;
std::atomic<std::size_t> peak = 0;
std::atomic<std::size_t> handed_out = 0;

void* allocate(std::size_t size) noexcept {
  // operator new must return a distinct non-null pointer even for size 0, so at least one byte is
  // asked for.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block) {
    const std::size_t size_given = malloc_usable_size(block);
    handed_out += size_given;
    // The sum comes from the same atomic step as the addition, so no other thread's change slips
    // in between.
    const std::size_t held = in_use += size_given;
    // Raises the peak only if held is higher. A failed exchange reloads seen, so the loop ends
    // once another thread has stored a higher peak.
    for (std::size_t seen = peak; held > seen && !peak.compare_exchange_weak(seen, held);) {
    }
  }
  return block;
}

void* allocate_or_throw(std::size_t size) {
  if (void* block = allocate(size)) {
    return block;
  }
  throw std::bad_alloc();
}

void release(void* block) noexcept {
  if (block) {
    // The size has to be read before the block is freed.
    in_use -= malloc_usable_size(block);
    std::free(block);
  }
}

}  // namespace

std::size_t heap_in_use() { return in_use; }

std::size_t heap_peak_since_reset() { return peak; }

void reset_heap_peak() { peak = in_use.load(); }

std::size_t heap_handed_out() { return handed_out; }

}  // namespace corvani::test

// Every form but the aligned ones, which keep to the library's own pair and are not counted.
void* operator new(std::size_t size) { return corvani::test::allocate_or_throw(size); }
void* operator new[](std::size_t size) { return corvani::test::allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return corvani::test::allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return corvani::test::allocate(size);
}
void operator delete(void* block) noexcept { corvani::test::release(block); }
void operator delete[](void* block) noexcept { corvani::test::release(block); }
// The size passed in is ignored, since what was counted is the usable size, which can be larger.
void operator delete(void* block, std::size_t) noexcept { corvani::test::release(block); }
void operator delete[](void* block, std::size_t) noexcept { corvani::test::release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { corvani::test::release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  corvani::test::release(block);
}
