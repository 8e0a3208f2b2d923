#pragma once

#include <cstddef>
#include <string>

namespace corvani::test {

// What this process holds of the system, to tell whether a long run lets it grow.
struct Resources {
  int sockets = 0;
  int threads = 0;
  std::size_t heap_bytes = 0;    // held through operator new
  std::size_t resident_kib = 0;  // the whole process, the sanitizers' own memory included
};

Resources resources_now();

std::string to_string(const Resources& resources);

}  // namespace corvani::test
