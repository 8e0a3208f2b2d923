/*
 * Reads a unit's information reply into `UnitInfo` and writes it as JSON. Each figure is looked up
 * by itself, so a missing one stays unset without spoiling the rest; only a reply that is no
 * object fails as a whole.
 */
#include "helix/unit_info.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "base/text.h"
#include "helix/reply.h"

namespace corvani::helix {
namespace {

struct Format {
  std::string_view name;
  std::string_view key;
};

// The order here is the order of `formats` in the result.
constexpr std::array<Format, 4> kFormats{{
    {"WAV", "wavs"},
    {"FLAC", "flacs"},
    {"MP3", "mp3s"},
    {"AAC", "aacs"},
}};

std::optional<std::uint64_t> count_of(const Json& reply,
                                      std::initializer_list<std::string_view> keys) {
  const auto number = first_number_of(reply, keys);
  if (!number) {
    return std::nullopt;
  }
  constexpr auto kMost = static_cast<double>(std::numeric_limits<std::uint64_t>::max());
  const double rounded = std::round(*number);
  // As a double, the largest 64-bit integer rounds up to 2^64, one more than fits. Hence ">=": a
  // number equal to `kMost` must not reach the cast either.
  return rounded >= kMost ? std::numeric_limits<std::uint64_t>::max()
                          : static_cast<std::uint64_t>(rounded);
}

}  // namespace

Json to_json(const UnitInfo& info) {
  return json_object({{"version", info.version},
                      {"tracks", info.tracks},
                      {"albums", info.albums},
                      {"artists", info.artists},
                      {"formats", info.formats},
                      {"capacityGb", info.capacity_gb},
                      {"usedGb", info.used_gb},
                      {"usbTracks", info.usb_tracks},
                      {"usbAlbums", info.usb_albums},
                      {"usbArtists", info.usb_artists},
                      {"raw", info.raw}});
}

std::optional<UnitInfo> parse_unit_info(const Json& reply) {
  const JsonObject* object = reply.if_object();
  if (!object) {
    return std::nullopt;
  }
  UnitInfo info;
  // A version of nothing but blanks counts as missing; otherwise the blanks around it are dropped.
  if (const auto version = if_string(member(reply, "version"));
      version && !trim(*version).empty()) {
    info.version = std::string(trim(*version));
  }
  info.tracks = count_of(reply, {"tracks"});
  info.albums = count_of(reply, {"albums"});
  info.artists = count_of(reply, {"artists"});
  for (const auto& [name, key] : kFormats) {
    // A format that the reply does not count is left out rather than listed with 0.
    if (const auto count = count_of(reply, {key})) {
      info.formats.emplace_back(name, *count);
    }
  }
  info.capacity_gb = first_number_of(reply, {"capacity"});
  info.used_gb = first_number_of(reply, {"used"});
  // The USB counts are looked up under more than one spelling of their keys.
  info.usb_tracks = count_of(reply, {"USBTracks", "usbTracks"});
  info.usb_albums = count_of(reply, {"USBAlbums", "usbAlbums"});
  info.usb_artists = count_of(reply, {"USBArtists", "usbArtists", "usbArties"});
  // Works on a copy, as the reply is the caller's and const. Without "ip" here, the address does
  // not reach the page through `raw`.
  JsonObject raw = *object;
  raw.erase("ip");
  info.raw = std::move(raw);
  return info;
}

}  // namespace corvani::helix
