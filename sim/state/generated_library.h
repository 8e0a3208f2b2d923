#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/state/state.h"

namespace corvani::sim {

struct LibrarySize {
  std::size_t tracks = 0;  // at most 999,999, the ids of one range
  std::uint64_t seed = 1;
};

// A library of that many tracks, with invented artists, albums and titles: for tests and demos that
// want a large one. The same size and seed give the same library; names repeat now and then, as
// they do in a real collection.
Library generated_library(LibrarySize size);

// Gives the unit that library in place of its own: its playlists keep the tracks that are still
// there, and its own speakers move to the first album.
void use_library(State& state, Library library);

}  // namespace corvani::sim
