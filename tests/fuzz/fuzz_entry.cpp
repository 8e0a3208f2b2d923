/*
 * Passes each libFuzzer input to fuzz_one as a view, without copying.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corvani::fuzz::fuzz_one({reinterpret_cast<const char*>(data), size});
  return 0;
}
