/*
 * Turns the elements of a CD listing into titles, whether they are plain values or objects.
 */
#include "helix/track_titles.h"

#include <fmt/format.h>

#include "helix/reply.h"

namespace corvani::helix {

std::vector<std::string> read_track_titles(const JsonArray& elements) {
  std::vector<std::string> titles;
  titles.reserve(elements.size());
  for (const Json& element : elements) {
    std::optional<std::string> title;
    if (!element.is_object()) {
      title = value_text(&element);
    } else {
      // The first key that gives a text wins.
      for (const auto* key : {"name", "title", "Track"}) {
        title = value_text(member(element, key));
        if (title) {
          break;
        }
      }
    }
    // Two titles stored so far make an unnamed element "Track 3".
    titles.push_back(title ? *std::move(title) : fmt::format("Track {}", titles.size() + 1));
  }
  return titles;
}

}  // namespace corvani::helix
