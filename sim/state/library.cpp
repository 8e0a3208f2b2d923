#include "sim/state/library.h"

#include <algorithm>

namespace corvani::sim {

const Album* Library::album(std::uint64_t id) const {
  const auto found = std::ranges::find(albums, id, &Album::id);
  return found == albums.end() ? nullptr : &*found;
}

const Artist* Library::artist(std::uint64_t id) const {
  const auto found = std::ranges::find(artists, id, &Artist::id);
  return found == artists.end() ? nullptr : &*found;
}

const Track* Library::track(std::uint64_t id) const {
  for (const auto& album : albums) {
    const auto found = std::ranges::find(album.tracks, id, &Track::id);
    if (found != album.tracks.end()) {
      return &*found;
    }
  }
  return nullptr;
}

}  // namespace corvani::sim
