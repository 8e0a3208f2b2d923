/*
 * Browses, searches and plays internet radio on two families of unit, told apart by whether the
 * unit has a CGI endpoint. Helix units get plain request paths, and nothing is kept here about
 * where they stand. For B-series units a successful step through the directory is also recorded by
 * the radio_nav functions, so the request must succeed before the record changes. Entries are
 * named by index alone, so an index means something only against the listing or results that the
 * unit holds at that moment. Searches leave the recorded browsing state as it was.
 */
#include "commands/radio.h"

#include <array>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/text.h"
#include "base/try.h"
#include "commands/radio_browsing.h"
#include "helix/client/family.h"
#include "helix/client/senders.h"
#include "helix/client/zone_choice.h"
#include "helix/clock.h"
#include "helix/query_text.h"
#include "helix/reply.h"

namespace corvani::commands {
namespace {

using helix::RadioEntry;
using helix::RetryPolicy;
using helix::UnitResult;
using Listing = std::vector<RadioEntry>;

// The names that the page sends, which are not always the unit's own: "addResult" goes out as
// "addSearchResult". Keep the size equal to the number of rows, since a larger one would add an
// entry with an empty name that maps to play_result.
constexpr std::array<std::pair<std::string_view, RadioAction>, 5> kActions{{
    {"playResult", RadioAction::play_result},
    {"addResult", RadioAction::add_result},
    {"addBrowsed", RadioAction::add_browsed},
    {"playFavourite", RadioAction::play_favourite},
    {"deleteFavourite", RadioAction::delete_favourite},
}};

// A Helix unit that starts a station at a place of its listing answers that it found no listing
// there.
constexpr std::uint16_t kNoListing = 404;

// What a Helix unit calls the request for the action.
std::string_view helix_request(RadioAction action) {
  // There is no default, so compilers that check switches over enums can point out an action added
  // without a request name. The last case leaves the switch to share the final return, which gives
  // every path a value.
  switch (action) {
    case RadioAction::play_result:
      return "playResult";
    case RadioAction::add_result:
      return "addSearchResult";
    case RadioAction::add_browsed:
      return "addBrowseResult";
    case RadioAction::play_favourite:
      return "playFavourite";
    case RadioAction::delete_favourite:
      break;
  }
  return "deleteFavourite";
}

// Sends a request without a body and drops what the unit replies, so callers learn only whether it
// failed.
Task<UnitResult<void>> helix_get(const Unit& unit, std::string path) {
  CO_TRY(co_await helix::send_unit_request(std::nullopt, helix::kSlowUnitTimeout, unit.client(),
                                           unit.address, std::move(path), helix::kUnitReplyLimit,
                                           RetryPolicy::on_no_connection));
  co_return UnitResult<void>();
}

// Opening and playing a listed entry share this command on a B-series unit; the entry itself
// decides which of the two happens. Index 4 gives "vTunerLink&index=4&sonos=" and then the index
// of the zone chosen.
std::string link_command(const Unit& unit, std::uint32_t index) {
  return fmt::format("vTunerLink&index={}&sonos={}", index,
                     helix::zone_index(unit.client(), unit.address));
}

// A folder answers with its listing, anything else with none.
std::optional<Listing> listing_of(std::string_view body) {
  const auto reply = helix::reply_json(body);
  const JsonArray* elements = reply ? reply->if_array() : nullptr;
  // An empty array counts as no listing too, so opening a folder without entries leaves the
  // listing held in place.
  if (!elements || elements->empty()) {
    return std::nullopt;
  }
  Listing listing;
  listing.reserve(elements->size());
  for (const Json& element : *elements) {
    listing.push_back(helix::read_radio_entry(element));
  }
  return listing;
}

bool is_b_series(const Unit& unit) {
  return helix::unit_cgi(unit.client(), unit.address).has_value();
}

// The listing that the unit moves to with `request`; for a B-series unit, `moved` records the move.
Task<UnitResult<Listing>> move_through_directory(const Unit& unit, std::string request,
                                                 RetryPolicy policy,
                                                 void (*moved)(helix::UnitClient&,
                                                               const helix::DeviceAddr&, Listing)) {
  // A Helix unit's listing goes straight back to the caller, and `moved` is not called for it.
  if (!is_b_series(unit)) {
    co_return co_await helix::fetch_radio_list(unit.client(), unit.address, std::move(request),
                                               policy);
  }
  CO_TRY_ASSIGN(Listing listing, co_await helix::fetch_cgi_radio_list(unit.client(), unit.address,
                                                                      std::move(request), policy));
  // This comes after the fetch has succeeded, so a failed request leaves the titles and the
  // listing at the folder where they were. `moved` takes its own copy, as the listing is still to
  // be returned.
  moved(unit.client(), unit.address, listing);
  co_return listing;
}

}  // namespace

std::expected<RadioAction, std::string> radio_action_from_json(const Json& value) {
  return read_name(value, kActions);
}

Task<UnitResult<Listing>> helix_radio_top(Unit unit) {
  co_return co_await move_through_directory(unit, "vTunerTop", RetryPolicy::on_no_answer,
                                            radio_nav_top);
}

Task<UnitResult<Listing>> helix_radio_open(Unit unit, std::uint32_t index) {
  if (!is_b_series(unit)) {
    co_return co_await helix::fetch_radio_list(unit.client(), unit.address,
                                               fmt::format("vTunerItem?index={}", index),
                                               RetryPolicy::on_no_connection);
  }
  CO_TRY_ASSIGN(const std::string body, co_await helix::send_cgi_command_slow(
                                            unit.client(), unit.address, link_command(unit, index),
                                            RetryPolicy::on_no_connection));
  // When a station was opened, the listing held comes back unchanged, so the caller gets a listing
  // to show either way.
  co_return radio_nav_open(unit.client(), unit.address, listing_of(body), index);
}

Task<UnitResult<Listing>> helix_radio_back(Unit unit) {
  // Back is relative to where the unit stands, and a second one would climb another level. It
  // therefore has a narrower retry policy than the request for the top, which ends in the same
  // place however often it is sent.
  co_return co_await move_through_directory(unit, "vTunerBack", RetryPolicy::on_no_connection,
                                            radio_nav_back);
}

Task<UnitResult<void>> helix_radio_play_listed(Unit unit, std::uint32_t index) {
  if (is_b_series(unit)) {
    CO_TRY(co_await helix::send_cgi_command_slow(
        unit.client(), unit.address, link_command(unit, index), RetryPolicy::on_no_connection));
    co_return UnitResult<void>();
  }
  auto played = co_await helix_get(unit, fmt::format("vTunerItem?index={}", index));
  if (!played) {
    // For this request the status 404 means that the station was started, so it counts as success.
    // Other statuses and other kinds of failure reach the caller as they are.
    if (const auto* http = played.error().as<helix::CommandError::Http>();
        http && http->status == kNoListing) {
      co_return UnitResult<void>();
    }
  }
  co_return played;
}

Task<UnitResult<Listing>> helix_radio_search(Unit unit, std::string text) {
  const std::string_view wanted = trim(text);
  if (wanted.empty()) {
    co_return helix::invalid("Type something to search for.");
  }
  // The limit applies after trimming, so spaces at the ends don't count: 100 characters pass and
  // 101 are refused before anything is sent.
  if (count_characters(wanted) > kMostSearchCharacters) {
    co_return helix::invalid("Searches can be up to {} characters.", kMostSearchCharacters);
  }
  const auto endpoint = helix::unit_cgi(unit.client(), unit.address);
  if (!endpoint) {
    co_return co_await helix::fetch_radio_list(unit.client(), unit.address, "vTunerSearch",
                                               RetryPolicy::on_no_answer,
                                               write_json(Json(boost::json::string(wanted))));
  }
  // The time stands before the text, which the unit takes to the end of the query.
  co_return co_await helix::fetch_radio_list(
      unit.client(), unit.address,
      fmt::format("{}?vTunerSearch&time={}&string={}", *endpoint, helix::now_millis(),
                  helix::encode_query_text(wanted)),
      RetryPolicy::on_no_answer);
}

Task<UnitResult<void>> helix_radio_act(Unit unit, RadioAction act, std::uint32_t index) {
  if (!is_b_series(unit)) {
    // Here the action picks the request and the index goes along as the station: add_browsed with
    // index 2 asks for "addBrowseResult?station=2".
    co_return co_await helix_get(unit, fmt::format("{}?station={}", helix_request(act), index));
  }
  // Refused before anything is sent, so the unit's state can't change.
  if (act != RadioAction::play_result) {
    co_return helix::invalid("Corvani can't do that on this Vevidoz yet.");
  }
  CO_TRY(co_await helix::send_cgi_command_slow(
      unit.client(), unit.address,
      fmt::format("vTunerPlaySearchItem&index={}&sonos={}", index,
                  helix::zone_index(unit.client(), unit.address)),
      RetryPolicy::on_no_connection));
  co_return UnitResult<void>();
}

}  // namespace corvani::commands
