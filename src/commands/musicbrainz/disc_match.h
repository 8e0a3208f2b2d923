#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

// What MusicBrainz says about the disc in a unit's drive.
namespace corvani::commands {

// One release that the disc may be.
struct DiscMatch {
  std::string artist;
  std::string album;  // " (Disc {n})" added for a release of several discs
  std::optional<std::string> year;
  std::vector<std::string> tracks;
  // The address of the front cover. Until the cover is checked, the release's own id when the
  // release says it has a front cover.
  std::optional<std::string> cover;

  bool operator==(const DiscMatch&) const = default;
};

Json to_json(const DiscMatch& match);

// 10 to 40 ASCII letters, digits, ".", "_" or "-": what a disc id is made of, and all that may
// stand in the lookup's path.
bool valid_disc_id(std::string_view text);

// The releases of a disc-id reply, at most 8 of them looked at, with the medium that holds the disc
// chosen in each. Releases without an album title, and those that repeat an earlier one, are left
// out.
std::vector<DiscMatch> parse_disc_matches(const Json& reply, std::string_view disc_id);

// The recording's title, which MusicBrainz keeps tidier, else the track's own.
std::string disc_track_title(const Json& track);

// The credits' names, each followed by its join phrase: "A & B".
std::string artist_credit_text(const JsonArray* credits);
void push_artist_credit(std::string& text, const Json& credit);

}  // namespace corvani::commands
