#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

// What every fuzz target shares. A target defines `fuzz_one`, which is handed each input; libFuzzer
// calls it through `fuzz_entry.cpp`, and the ordinary test run through `replay.cpp`, which feeds it
// the seed corpus and every input that once broke it.
namespace corvani::fuzz {

void fuzz_one(std::string_view input);

// A property that must hold for every input. Its failure ends the run, so that libFuzzer keeps the
// input and the replay fails.
inline void require(bool holds, std::string_view what) {
  if (!holds) {
    std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    std::abort();
  }
}

}  // namespace corvani::fuzz
