/*
 * Turns the page's JSON into a checked rip request and starts the rip on a B-series unit. Reading
 * and starting are separate steps: rip_request_from_json checks only the shape of the JSON, with
 * the first bad member ending the read, while vevidoz_rip cleans the names and refuses what is
 * left empty. The unit's own disc lookup is a request apart, whose reply goes back as parsed JSON.
 */
#include "commands/cd_rip.h"

#include <fmt/format.h>

#include "base/try.h"
#include "helix/client/family.h"
#include "helix/client/rip_upload.h"
#include "helix/client/senders.h"
#include "helix/reply.h"
#include "helix/unit_text.h"

namespace corvani::commands {
namespace {

// A CD holds at most 99 tracks.
constexpr std::size_t kMostTracks = 99;

// An absent key and an unreadable value give different messages, both naming the key. A null
// counts as present here and is left to `read` to accept or refuse.
template <class T>
ArgumentRead<T> member_of(const JsonObject& object, std::string_view key, auto read) {
  const Json* value = object.if_contains(key);
  if (!value) {
    return std::unexpected(fmt::format("the rip has no `{}`", key));
  }
  auto read_member = read(*value);
  if (!read_member) {
    return std::unexpected(fmt::format("`{}`: {}", key, read_member.error()));
  }
  return T(*std::move(read_member));
}

// Absent and null both mean no value, but a member that is present and unreadable is still an
// error rather than being dropped.
template <class T>
ArgumentRead<std::optional<T>> optional_member_of(const JsonObject& object, std::string_view key,
                                                  auto read) {
  const Json* value = object.if_contains(key);
  if (!value || value->is_null()) {
    return std::nullopt;
  }
  return member_of<T>(object, key, read);
}

ArgumentRead<std::vector<std::string>> read_texts(const Json& value) {
  if (!value.is_array()) {
    return std::unexpected(fmt::format("expected a list of texts, found {}",
                                       value.is_object() ? "an object" : write_json(value)));
  }
  std::vector<std::string> texts;
  for (const Json& element : value.get_array()) {
    auto text = read_text(element);
    if (!text) {
      // One unreadable element fails the whole list, so a title can't go missing and shift the
      // later ones to the wrong track.
      return std::unexpected(text.error());
    }
    texts.push_back(*std::move(text));
  }
  return texts;
}

}  // namespace

ArgumentRead<RipRequest> rip_request_from_json(const Json& value) {
  const JsonObject* object = value.if_object();
  if (!object) {
    return std::unexpected(fmt::format("expected an object, found {}",
                                       value.is_array() ? "a list" : write_json(value)));
  }
  RipRequest rip;
  TRY_ASSIGN(rip.artist, member_of<std::string>(*object, "artist", read_text));
  TRY_ASSIGN(rip.album, member_of<std::string>(*object, "album", read_text));
  TRY_ASSIGN(rip.art, optional_member_of<std::string>(*object, "art", read_text));
  TRY_ASSIGN(rip.tracks, member_of<std::vector<std::string>>(*object, "tracks", read_texts));
  TRY_ASSIGN(rip.index,
             optional_member_of<std::uint32_t>(*object, "index", read_value<std::uint32_t>));
  return rip;
}

Json to_json(const RipStarted& started) { return json_object({{"withNames", started.with_names}}); }

std::vector<std::string> rip_track_names(const std::vector<std::string>& titles) {
  std::vector<std::string> names;
  names.reserve(titles.size());
  for (const auto& title : titles) {
    std::string name = helix::sanitize_unit_text(title);
    // Names are added in order, so the size so far plus one is this track's number from 1: if the
    // third title is empty once cleaned, two names stand and it becomes "Track 3".
    names.push_back(name.empty() ? fmt::format("Track {}", names.size() + 1) : std::move(name));
  }
  return names;
}

Task<helix::UnitResult<Json>> vevidoz_cd_matches(Unit unit) {
  auto lookup = helix::send_cgi_command(unit.client(), unit.address, "getCDDB",
                                        helix::RetryPolicy::on_no_answer);
  CO_TRY_ASSIGN(const std::string body, co_await std::move(lookup));
  co_return helix::reply_json(body);
}

Task<helix::UnitResult<RipStarted>> vevidoz_rip(Unit unit, RipRequest rip) {
  CO_TRY(helix::require_b_series(unit.client(), unit.address));
  helix::RipNames names{.artist = helix::sanitize_unit_text(rip.artist),
                        .album = helix::sanitize_unit_text(rip.album),
                        .art = rip.art.value_or("")};
  // Checked after cleaning, so a name of which nothing is left is refused just like one that came
  // empty.
  if (names.artist.empty() || names.album.empty()) {
    co_return helix::invalid("A rip needs an artist and an album name.");
  }
  // Checked before any name is made up: 1 to 99 titles pass, while an empty list or 100 titles end
  // here and no rip is started.
  if (rip.tracks.empty() || rip.tracks.size() > kMostTracks) {
    co_return helix::invalid("A rip needs one name for each track on the disc.");
  }
  names.tracks = rip_track_names(rip.tracks);
  auto start = helix::start_rip(unit.client(), unit.address, std::move(names), rip.index);
  CO_TRY_ASSIGN(const bool with_names, co_await std::move(start));
  co_return RipStarted{.with_names = with_names};
}

}  // namespace corvani::commands
