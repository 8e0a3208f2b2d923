/*
 * Turns a disc-id reply into the matches a disc may have, without any request of its own.
 * parse_disc_matches walks the releases in the reply's order, match_of picks the medium and builds
 * a match or gives none, and repeats drops a match that an earlier one already covers. Members
 * that are missing or of another type read as empty, so an incomplete release costs at most
 * itself. A match's cover leaves here as a release id, which look_up_disc must still turn into an
 * address.
 */
#include "commands/musicbrainz/disc_match.h"

#include <algorithm>
#include <span>

#include "base/text.h"

namespace corvani::commands {
namespace {

constexpr std::size_t kReleasesLookedAt = 8;
constexpr std::size_t kDiscIdMin = 10;
constexpr std::size_t kDiscIdMax = 40;
constexpr std::size_t kYearBytes = 4;

std::string trimmed_string(const Json* value) {
  return std::string(trim(if_string(value).value_or("")));
}

bool is_disc_id_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

// A disc without an id gives an empty optional, which equals no disc id, not even an empty one.
bool holds_disc(const Json& medium, std::string_view disc_id) {
  const JsonArray* discs = if_array(member(medium, "discs"));
  return discs && std::ranges::any_of(*discs, [&](const Json& disc) {
           return if_string(member(disc, "id")) == disc_id;
         });
}

// Needs at least one medium, which match_of checks first. When none lists the disc, the first
// stands in. The result refers into `media` and lives no longer than the reply.
const Json& chosen_medium(const JsonArray& media, std::string_view disc_id) {
  const auto holding =
      std::ranges::find_if(media, [&](const Json& medium) { return holds_disc(medium, disc_id); });
  return holding != media.end() ? *holding : media.front();
}

// "1997-05-12" gives "1997"; a missing date, or one shorter than four bytes, gives no year.
std::optional<std::string> year_of(const Json& release) {
  const std::string date = trimmed_string(member(release, "date"));
  const std::string_view year = first_characters(date, kYearBytes);
  if (year.size() != kYearBytes) {
    return std::nullopt;
  }
  return std::string(year);
}

std::optional<DiscMatch> match_of(const Json& release, std::string_view disc_id) {
  const JsonArray* media = if_array(member(release, "media"));
  if (!media || media->empty()) {
    return std::nullopt;
  }
  const Json& medium = chosen_medium(*media, disc_id);

  DiscMatch match;
  if (const JsonArray* tracks = if_array(member(medium, "tracks"))) {
    // A track without a title still adds an empty entry, so that the entries keep the tracks'
    // places and their number stays right for repeats.
    for (const Json& track : *tracks) {
      match.tracks.push_back(disc_track_title(track));
    }
  }
  match.artist = trim(artist_credit_text(if_array(member(release, "artist-credit"))));
  match.album = trimmed_string(member(release, "title"));
  if (match.album.empty()) {
    // Without a title there is nothing to rip under, whichever disc of the set it is.
    return std::nullopt;
  }
  // Position 2 of a three-medium release gives "Title (Disc 2)"; a single medium adds nothing.
  // This has to follow the check for an empty title, which the added text would otherwise defeat.
  if (const auto position = if_unsigned(member(medium, "position"));
      position && media->size() > 1) {
    match.album += " (Disc " + std::to_string(*position) + ")";
  }
  match.year = year_of(release);

  const Json* front = member(member(release, "cover-art-archive"), "front");
  // Without a front cover the member stays empty, and look_up_disc then makes no cover request for
  // the match.
  if (front && front->is_bool() && front->get_bool()) {
    if (std::string id = trimmed_string(member(release, "id")); !id.empty()) {
      match.cover = std::move(id);
    }
  }
  return match;
}

// Compares the number of tracks, not their titles, and ignores year and cover: the same album
// reissued in another year is dropped. Different discs of one set stay apart through the " (Disc
// 2)" in their album.
bool repeats(const DiscMatch& earlier, const DiscMatch& match) {
  return equals_ignoring_ascii_case(earlier.album, match.album) &&
         equals_ignoring_ascii_case(earlier.artist, match.artist) &&
         earlier.tracks.size() == match.tracks.size();
}

}  // namespace

Json to_json(const DiscMatch& match) {
  return json_object({{"artist", match.artist},
                      {"album", match.album},
                      {"year", match.year},
                      {"tracks", match.tracks},
                      {"cover", match.cover}});
}

bool valid_disc_id(std::string_view text) {
  return text.size() >= kDiscIdMin && text.size() <= kDiscIdMax &&
         std::ranges::all_of(text, is_disc_id_character);
}

std::vector<DiscMatch> parse_disc_matches(const Json& reply, std::string_view disc_id) {
  std::vector<DiscMatch> matches;
  const JsonArray* releases = if_array(member(reply, "releases"));
  if (!releases) {
    return matches;
  }
  // The limit applies before anything is left out: of 12 releases the first 8 are read, and if 3
  // of those drop out, 5 matches remain. It also bounds the cover requests that follow.
  const auto looked_at = std::min(releases->size(), kReleasesLookedAt);
  for (const Json& release : std::span(releases->data(), looked_at)) {
    auto match = match_of(release, disc_id);
    if (!match || std::ranges::any_of(matches, [&](const DiscMatch& earlier) {
          return repeats(earlier, *match);
        })) {
      continue;
    }
    matches.push_back(*std::move(match));
  }
  return matches;
}

std::string disc_track_title(const Json& track) {
  const std::string recorded = trimmed_string(member(member(track, "recording"), "title"));
  return recorded.empty() ? trimmed_string(member(track, "title")) : recorded;
}

std::string artist_credit_text(const JsonArray* credits) {
  std::string text;
  if (credits) {
    for (const Json& credit : *credits) {
      push_artist_credit(text, credit);
    }
  }
  return text;
}

// Join phrases keep their spaces: "A" with " & ", then "B" with none, gives "A & B". Trimming here
// would run the names together, so match_of trims the finished text instead.
void push_artist_credit(std::string& text, const Json& credit) {
  text += if_string(member(credit, "name")).value_or("");
  text += if_string(member(credit, "joinphrase")).value_or("");
}

}  // namespace corvani::commands
