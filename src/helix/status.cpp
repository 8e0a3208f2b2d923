/*
 * Reads the status replies of both unit families into one `UnitStatus` and writes that as JSON. A
 * reply must first show enough of its family's member names; then its members are read one by one,
 * and last the reply itself moves into `raw`. `merge_status_json` lays a room's status over a
 * finished one. `parse_status_reply` starts from the text of a Helix reply and turns every failure
 * into the same error.
 */
#include "helix/status.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "helix/picture_address.h"
#include "helix/reply.h"

namespace corvani::helix {
namespace {

constexpr double kMaxVolume = 100;
// One or two known names could turn up in unrelated JSON, so a reply needs at least this many from
// its family's list.
constexpr std::size_t kMembersOfAStatus = 3;
// The two ids bound the albums that get a cover path: 1,000,000 is inside, 2,000,000 is not.
constexpr double kFirstAlbumId = 1'000'000;
constexpr double kFirstTrackId = 2'000'000;

// Members that only a Helix status has between them; "version" must come with them.
constexpr std::array<std::string_view, 9> kHelixStatusKeys{
    "zone", "zones", "Source", "Volume", "Playing", "SDMounted", "cdReady", "artFlag", "qfd"};
// Keys are matched by case, so "volume" counts here and "Volume" only for a Helix unit.
constexpr std::array<std::string_view, 8> kBSeriesStatusKeys{
    "source", "volume", "trackid", "albumid", "cdloaded", "background", "sonos", "random"};

// Counts names, not values: a member that is present but null still counts.
bool has_members(const JsonObject& object, const auto& keys, std::size_t at_least) {
  return static_cast<std::size_t>(std::ranges::count_if(
             keys, [&](std::string_view key) { return object.contains(key); })) >= at_least;
}

// Clamps before the cast, because a double outside the range of the small integer has no defined
// conversion. 140 gives 100, -5 gives 0 and 41.5 gives 42.
std::optional<std::uint8_t> read_volume(const Json* value) {
  const auto number = value_number(value);
  if (!number) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(std::round(std::clamp(*number, 0.0, kMaxVolume)));
}

// Unlike the volume, a negative number gives none instead of 0. 12.5 gives 13, and a number too
// large for 32 bits gives the largest that fits.
std::optional<std::uint32_t> read_seconds(const Json* value) {
  const auto number = value_number(value);
  if (!number || *number < 0) {
    return std::nullopt;
  }
  constexpr auto kMost = static_cast<double>(std::numeric_limits<std::uint32_t>::max());
  return static_cast<std::uint32_t>(std::min(std::round(*number), kMost));
}

// The view points into `text`, so it holds only while that string lives unchanged.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// A cover on the unit itself is fetched by path; one elsewhere is a web picture.
void set_picture(UnitStatus& status, const std::optional<std::string>& art,
                 std::optional<std::string_view> unit_host) {
  // Cleared first, so that a picture from before a merge does not stay when the new art is missing
  // or of neither kind.
  status.art_path.reset();
  status.art_web.reset();
  if (!art) {
    return;
  }
  if (url_points_at_unit(*art, unit_host)) {
    status.art_path = unit_path_of(*art);
  } else if (art->starts_with("http://") || art->starts_with("https://")) {
    status.art_web = art;
  }
}

// Keeps the first of equal texts in the order of the list: "A", "B", "A" gives "A", "B". A null
// list gives none, and elements without a text are skipped.
std::vector<std::string> distinct_texts(const JsonArray* list) {
  std::vector<std::string> texts;
  if (!list) {
    return texts;
  }
  std::unordered_set<std::string> seen;
  for (const Json& element : *list) {
    // `insert` copies the text into `seen`, which leaves `text` free to be moved below.
    if (auto text = value_text(&element); text && seen.insert(*text).second) {
      texts.push_back(*std::move(text));
    }
  }
  return texts;
}

// Gives one entry for each element, in the same order, so an entry's index is also its index in
// the reply.
std::vector<RadioEntry> favourites_of(const JsonArray* list) {
  std::vector<RadioEntry> favourites;
  if (list) {
    favourites.reserve(list->size());
    for (const Json& element : *list) {
      favourites.push_back(read_station_entry(element));
    }
  }
  return favourites;
}

std::optional<double> positive(std::optional<double> number) {
  return number && *number > 0 ? number : std::nullopt;
}

}  // namespace

Json to_json(DeviceFamily family) {
  return boost::json::string(family == DeviceFamily::helix ? "helix" : "bSeries");
}

Json to_json(const UnitStatus& status) {
  return json_object({
      {"family", status.family},
      {"version", status.version},
      {"zone", status.zone},
      {"zones", status.zones},
      {"ssid", status.ssid},
      {"ip", status.ip},
      {"update", status.update},
      {"sdMounted", status.sd_mounted},
      {"cdReady", status.cd_ready},
      {"playing", status.playing},
      {"volume", status.volume},
      {"source", status.source},
      {"artist", status.artist},
      {"album", status.album},
      {"track", status.track},
      {"artPath", status.art_path},
      {"artWeb", status.art_web},
      {"qfdMs", status.qfd_ms},
      {"snippetSeconds", status.snippet_seconds},
      {"snippetRate", status.snippet_rate},
      {"radio", status.radio},
      {"station", status.station},
      {"breadcrumbs", status.breadcrumbs},
      {"favourites", status.favourites},
      {"shuffle", status.shuffle},
      {"position", status.position},
      {"length", status.length},
      {"remaining", status.remaining},
      {"seekable", status.seekable},
      {"raw", status.raw},
  });
}

std::optional<UnitStatus> status_from_helix_json(Json value) {
  const JsonObject* object = value.if_object();
  // "version" is not among the counted keys, so it comes on top of them: with "zone", "Volume" and
  // "Playing" it passes, with only two of these it does not.
  if (!object || !object->contains("version") ||
      !has_members(*object, kHelixStatusKeys, kMembersOfAStatus)) {
    return std::nullopt;
  }
  UnitStatus status;
  status.family = DeviceFamily::helix;
  status.version = value_text(member(value, "version"));
  status.zone = value_text(member(value, "zone"));
  status.zones = distinct_texts(if_array(member(value, "zones")));
  status.ssid = value_text(member(value, "ssid"));
  status.ip = value_text(member(value, "ip"));
  status.update = value_text(member(value, "update"));
  status.sd_mounted = value_flag(member(value, "SDMounted"));
  status.cd_ready = value_flag(member(value, "cdReady"));
  status.playing = value_flag(member(value, "Playing"));
  status.volume = read_volume(member(value, "Volume"));
  status.source = value_text(member(value, "Source"));
  status.artist = value_text_decoded(member(value, "Artist"));
  status.album = value_text_decoded(member(value, "Album"));
  status.track = value_text_decoded(member(value, "Track"));
  // An "artUrl" counts only while "artFlag" is set; without the flag the status has no picture.
  const auto art =
      value_flag(member(value, "artFlag")) ? value_text(member(value, "artUrl")) : std::nullopt;
  // The view of `status.ip` stays good during the call, as `set_picture` changes only the two art
  // members.
  set_picture(status, art, view(status.ip));
  status.qfd_ms = value_number(member(value, "qfd"));
  status.snippet_seconds = read_seconds(member(value, "duration"));
  const auto rate = value_number(member(value, "snippetRate"));
  // A rate of 0 becomes none. A missing rate does not equal 0.0 and passes through as none.
  status.snippet_rate = rate == 0.0 ? std::nullopt : rate;
  // The mere presence of the member decides, whatever its value.
  status.radio = object->contains("breadcrumbs");
  status.station = value_text_decoded(member(value, "station"));
  status.breadcrumbs = value_text(member(value, "breadcrumbs"));
  status.favourites = favourites_of(if_array(member(value, "favourites")));
  // Must come last: `object` and the results of `member` point into `value`, which is emptied
  // here.
  status.raw = std::move(value);
  return status;
}

std::optional<UnitStatus> status_from_json(Json value, std::string_view endpoint) {
  const JsonObject* object = value.if_object();
  if (!object || !has_members(*object, kBSeriesStatusKeys, kMembersOfAStatus)) {
    return std::nullopt;
  }
  UnitStatus status;
  status.family = DeviceFamily::b_series;
  // Read before the rest because a station decides below on the times, the track's name and the
  // logo.
  status.station = value_text_decoded(member(value, "station"));
  const bool radio_plays = status.station.has_value();
  if (!radio_plays) {
    const auto duration = value_number(member(value, "duration"));
    const auto into_track = value_number(member(value, "timeIntoTrack"));
    status.length = positive(duration);
    status.remaining = positive(value_number(member(value, "timeLeft")));
    // A position needs a known length and is held to it: 305 seconds into a track of 300 gives
    // 300. A position of 0 is valid, so a track that has just begun is seekable.
    if (status.length && into_track && *into_track >= 0) {
      status.position = std::min(*into_track, *status.length);
    }
  }
  status.seekable = status.position.has_value();
  status.volume = read_volume(member(value, "volume"));
  status.track = value_text_decoded(member(value, "track"));
  // The station's name stands in for a missing track title.
  if (!status.track) {
    status.track = status.station;
  }
  // With the endpoint "cgi", the album id 1000042 gives "/cgi?getAlbumArt&id=1000042". The cast
  // drops any fraction.
  if (const auto album_id = value_number(member(value, "albumid"));
      album_id && *album_id >= kFirstAlbumId && *album_id < kFirstTrackId) {
    status.art_path =
        fmt::format("/{}?getAlbumArt&id={}", endpoint, static_cast<std::uint64_t>(*album_id));
  }
  if (radio_plays) {
    status.art_web = value_http_url(member(value, "logo"));
  }
  // Without the member `shuffle` stays unset, which is not the same as off.
  if (object->contains("random")) {
    status.shuffle = value_flag(member(value, "random"));
  }
  status.cd_ready = value_flag(member(value, "cdloaded"));
  status.playing = value_flag(member(value, "playing"));
  status.source = value_text(member(value, "source"));
  status.artist = value_text_decoded(member(value, "artist"));
  status.album = value_text_decoded(member(value, "album"));
  // Set whether or not a station plays; `station` tells that.
  status.radio = true;
  status.raw = std::move(value);
  return status;
}

UnitStatus merge_status_json(UnitStatus status, const Json& zone_value,
                             std::string_view unit_host) {
  if (!zone_value.is_object()) {
    return status;
  }
  status.playing = value_flag(member(zone_value, "playing"));
  // The times belong to the unit's own playback and would be wrong beside the room's title, so
  // they go, and `seekable` with them.
  status.position.reset();
  status.length.reset();
  status.remaining.reset();
  status.seekable = false;
  // The room's texts replace the unit's even when they are missing, so no old title remains. Only
  // the volume keeps its former value when the room gives none.
  status.track = value_text_decoded(member(zone_value, "title"));
  status.artist = value_text_decoded(member(zone_value, "artist"));
  status.album = value_text_decoded(member(zone_value, "album"));
  if (const auto volume = read_volume(member(zone_value, "volume"))) {
    status.volume = volume;
  }
  set_picture(status, value_text(member(zone_value, "art")), unit_host);
  // The room's reply is kept beside the unit's members; a later merge overwrites it.
  if (JsonObject* raw = status.raw.if_object()) {
    (*raw)["sonosRoom"] = zone_value;
  }
  return status;
}

UnitResult<UnitStatus> parse_status_reply(std::string_view body, const DeviceAddr& address) {
  auto value = reply_json(body);
  // A body that is no JSON and JSON that is no Helix status both end as an empty `status`, and so
  // as `NotAHelix` with the address asked.
  auto status = value ? status_from_helix_json(*std::move(value)) : std::nullopt;
  if (!status) {
    return std::unexpected<CommandError>(CommandError::NotAHelix{address});
  }
  return *std::move(status);
}

}  // namespace corvani::helix
