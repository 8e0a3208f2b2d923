/*
 * Each coroutine makes one request and passes its result on unchanged, list or error alike; the
 * unit and the text are taken by value, so they live in the coroutine's frame until the reply is
 * in.
 */
#include "commands/library.h"

#include <fmt/format.h>

namespace corvani::commands {

Task<LibraryList> vevidoz_search(Unit unit, helix::SearchKind kind, std::string text,
                                 std::uint32_t offset, std::uint32_t count) {
  co_return co_await helix::search_library(unit.client(), unit.address, kind, std::move(text),
                                           offset, count);
}

// Artist 12 gives the command "listartist&id=12".
Task<LibraryList> vevidoz_artist_albums(Unit unit, std::uint64_t artist) {
  co_return co_await helix::fetch_cgi_list(unit.client(), unit.address,
                                           fmt::format("listartist&id={}", artist));
}

Task<LibraryList> vevidoz_album_tracks(Unit unit, std::uint64_t album) {
  co_return co_await helix::fetch_cgi_list(unit.client(), unit.address,
                                           fmt::format("listalbum&id={}", album));
}

}  // namespace corvani::commands
