// Whatever answers at a unit's address may send anything. Every reader of a unit's replies takes
// the body as it came, and what they make of it goes to the page as JSON, so it must be valid JSON
// of valid text however the body was broken.
#include <cmath>

#include "base/json.h"
#include "base/text.h"
#include "base/utf8.h"
#include "fuzz/fuzz.h"
#include "helix/entities.h"
#include "helix/library_item.h"
#include "helix/radio_entry.h"
#include "helix/reply.h"
#include "helix/status.h"
#include "helix/track_titles.h"
#include "helix/unit_files.h"
#include "helix/unit_info.h"
#include "helix/unit_setting.h"
#include "helix/zones.h"

namespace corvani::fuzz {
namespace {

using namespace corvani::helix;

// Stands for the unit that each reply came from, for the readers that need its address.
const DeviceAddr kAddress{"10.0.0.9", 80};

// What reaches the page reads back as the same JSON.
void check_for_page(const Json& value) {
  // Writes, reads and writes again, then compares the two texts, so a number or a string that
  // changes its form on the way shows up as well as one that is lost.
  const std::string text = write_json(value);
  require(is_valid_utf8(text), "the page is given valid UTF-8");
  const auto again = parse_json(text);
  require(again.has_value(), "the page is given JSON that reads back");
  require(write_json(*again) == text, "the page's JSON reads back as written");
}

// None is a fine result; the rules hold only for a text that was found.
void check_text(const std::optional<std::string>& text) {
  if (text) {
    require(!text->empty(), "a text read is never empty");
    require(trim(*text) == *text, "a text read is trimmed");
    require(is_valid_utf8(*text), "a text read is valid UTF-8");
  }
}

void read_values(const Json& value) {
  const auto text = value_text(&value);
  check_text(text);
  // Trimming comes before decoding, so an entity that stands for a space at either end stays.
  const auto decoded = value_text_decoded(&value);
  require(decoded.has_value() == text.has_value(), "a decoded text is there when the text is");
  if (decoded) {
    require(*decoded == decode_entities(*text), "a decoded text is the text decoded");
    // The decoded text isn't put through check_text, as decoding may leave a space at an end.
    require(is_valid_utf8(*decoded), "a decoded text is valid UTF-8");
  }
  if (const auto number = value_number(&value)) {
    // JSON can't write infinity or NaN, so neither may get past the reader.
    require(std::isfinite(*number), "a number read is finite");
  }
  if (const auto url = value_http_url(&value)) {
    require(url->starts_with("http://") || url->starts_with("https://"), "an address is http");
  }
  (void)value_flag(&value);
  (void)active_flag(value);
  if (const auto setting = read_unit_setting("compression", value)) {
    check_for_page(to_json(*setting));
  }
}

// Gives the same reply to each list reader, whatever its shape. A reader may refuse it, but what
// it accepts must be fit for the page.
void read_lists(const Json& reply) {
  if (const auto items = parse_library_items(reply)) {
    for (const auto& item : *items) {
      check_for_page(to_json(item));
    }
  }
  if (const auto items = parse_placed_library_items(reply)) {
    for (const auto& placed : *items) {
      check_for_page(to_json(placed.item));
    }
  }
  if (const auto presets = parse_presets(reply)) {
    for (const auto& preset : *presets) {
      check_for_page(to_json(preset));
    }
  }
  if (const auto info = parse_unit_info(reply)) {
    check_for_page(to_json(*info));
    if (info->capacity_gb) {
      require(*info->capacity_gb >= 0, "a size is never negative");
    }
  }
  const JsonArray* elements = reply.if_array();
  // The readers above take any JSON value; those below need the elements of an array.
  if (elements == nullptr) {
    return;
  }
  for (const auto& element : *elements) {
    // These two make an entry of any element, even a number or null, while the file and folder
    // readers below may give none.
    check_for_page(to_json(read_radio_entry(element)));
    check_for_page(to_json(read_station_entry(element)));
    if (const auto file = read_file_entry(element)) {
      check_for_page(to_json(*file));
    }
    if (const auto folder = read_folder_entry(element)) {
      check_for_page(to_json(*folder));
    }
    // Each element is also read as a single value, so the value readers meet nested arrays and
    // objects too.
    read_values(element);
  }
  for (const auto& title : read_track_titles(*elements)) {
    require(is_valid_utf8(title), "a track title is valid UTF-8");
  }
  for (const auto& line : value_lines(*elements)) {
    require(!line.empty(), "a log line is never empty");
  }
}

void read_statuses(const Json& reply) {
  // The zones are read only from a reply that passes as a status.
  if (auto status = status_from_json(reply, "b2cgi.fcgi")) {
    for (const auto& zone : parse_zones(reply)) {
      require(zone.number >= 1, "a room is numbered from 1");
    }
    // The status is moved from here, so the lines below use only `zoned`.
    auto zoned = apply_zones(*std::move(status), 1);
    require(!zoned.status.zones.empty(), "the unit's own speakers are always a zone");
    check_for_page(to_json(zoned.status));
    // The raw reply is merged into the status, so fields that no reader has checked can reach the
    // page through this text.
    check_for_page(to_json(merge_status_json(zoned.status, reply, kAddress.host)));
  }
  // Tried whether or not the reply passed as a status above, since one body may satisfy both
  // readers.
  if (const auto status = status_from_helix_json(reply)) {
    check_for_page(to_json(*status));
    if (status->volume) {
      require(*status->volume <= 100, "a volume is at most 100");
    }
  }
  // get_object needs an object, so other shapes stop here. Members are read one level deep;
  // read_values doesn't go down into them.
  if (reply.is_object()) {
    (void)first_number_of(reply, {"capacity", "used"});
    for (const auto& member : reply.get_object()) {
      read_values(member.value());
    }
  }
}

}  // namespace

void fuzz_one(std::string_view input) {
  // Takes the raw bytes before the JSON check below, so bodies that reply_json refuses are tried
  // here too.
  if (const auto status = parse_status_reply(input, kAddress)) {
    check_for_page(to_json(*status));
  }
  const auto reply = reply_json(input);
  if (!reply) {
    return;
  }
  // Both groups get every reply: an array has to be survived by the status readers, and an object
  // by the list readers.
  read_statuses(*reply);
  read_lists(*reply);
}

}  // namespace corvani::fuzz
