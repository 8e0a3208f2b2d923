/*
 * Builds the URL for each kind of command, sends it and reads the reply into the type that the
 * caller wants. The CGI senders first take the endpoint from `require_b_series`, so a Helix is
 * refused before a request goes out, and then send through `unit_get` to the locked request path.
 * Where the policy is fixed here, reads use `on_no_answer`, while a name, a play or a key press
 * uses `on_no_connection`, so that a command whose answer was lost isn't carried out twice.
 */
#include "helix/client/senders.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"
#include "base/try.h"
#include "helix/client/family.h"
#include "helix/client/zone_choice.h"
#include "helix/clock.h"
#include "helix/query_text.h"
#include "helix/reply.h"

namespace corvani::helix {
namespace {

// `search_library` clamps to these bounds and doesn't refuse: 0 asks for 1 entry, 5000 for 1000.
constexpr std::uint32_t kLeastCount = 1;
constexpr std::uint32_t kMostCount = 1000;

Task<UnitResult<std::string>> unit_get(UnitClient& client, const DeviceAddr& address,
                                       std::string path, Duration timeout, RetryPolicy policy) {
  return send_unit_request(std::nullopt, timeout, client, address, std::move(path), kUnitReplyLimit,
                           policy);
}

// An empty list gives an empty vector, but JSON of another shape, such as an object, is
// `BadReply`, so callers can tell an empty folder from a reply that isn't a listing.
UnitResult<std::vector<RadioEntry>> radio_entries(const std::string& body) {
  TRY_ASSIGN(const Json value, reply_json(body));
  const auto* list = value.if_array();
  if (!list) {
    return std::unexpected<CommandError>(CommandError::BadReply{});
  }
  std::vector<RadioEntry> entries;
  entries.reserve(list->size());
  for (const Json& element : *list) {
    entries.push_back(read_radio_entry(element));
  }
  return entries;
}

// For a search of albums the three calls give N, Y, N, so exactly one kind is switched on.
std::string_view yes_for(SearchKind kind, SearchKind asked) { return kind == asked ? "Y" : "N"; }

}  // namespace

Task<UnitResult<std::string>> send_cgi_command(UnitClient& client, DeviceAddr address,
                                               std::string command, RetryPolicy policy) {
  CO_TRY_ASSIGN(const std::string endpoint, require_b_series(client, address));
  co_return co_await unit_get(client, address, unit_url(endpoint, command), kUnitTimeout, policy);
}

// Each attempt may take 15 s and the queue is held throughout: with `on_no_answer` a silent unit
// blocks other requests for up to 45.6 s, pauses included.
Task<UnitResult<std::string>> send_cgi_command_slow(UnitClient& client, DeviceAddr address,
                                                    std::string command, RetryPolicy policy) {
  CO_TRY_ASSIGN(const std::string endpoint, require_b_series(client, address));
  co_return co_await unit_get(client, address, unit_url(endpoint, command), kSlowUnitTimeout,
                              policy);
}

// Builds its URL without `unit_url`, which would add the time.
Task<UnitResult<std::string>> send_cgi_path(UnitClient& client, DeviceAddr address,
                                            std::string command, std::string unit_path,
                                            RetryPolicy policy) {
  CO_TRY_ASSIGN(const std::string endpoint, require_b_series(client, address));
  co_return co_await unit_get(
      client, address, fmt::format("{}?{}&path={}", endpoint, command, encode_path(unit_path)),
      kUnitTimeout, policy);
}

// Callers pass the name plain; one encoded beforehand would be encoded twice. The reply's body is
// dropped, so success means only that the unit answered with a 2xx status.
Task<UnitResult<void>> send_cgi_named(UnitClient& client, DeviceAddr address, std::string command,
                                      std::string name) {
  CO_TRY_ASSIGN(const std::string endpoint, require_b_series(client, address));
  const std::string path =
      fmt::format("{}&name={}", unit_url(endpoint, command), encode_query_text(name));
  CO_TRY(co_await unit_get(client, address, path, kUnitTimeout, RetryPolicy::on_no_connection));
  co_return UnitResult<void>();
}

// Repeats the command after a lost answer, so it suits only commands that change nothing on the
// unit.
Task<UnitResult<std::vector<LibraryItem>>> fetch_cgi_list(UnitClient& client, DeviceAddr address,
                                                          std::string command) {
  CO_TRY_ASSIGN(
      const std::string body,
      co_await send_cgi_command(client, address, std::move(command), RetryPolicy::on_no_answer));
  co_return read_reply(body, parse_library_items);
}

Task<UnitResult<std::vector<RadioEntry>>> fetch_cgi_radio_list(UnitClient& client,
                                                               DeviceAddr address,
                                                               std::string command,
                                                               RetryPolicy policy) {
  CO_TRY_ASSIGN(const std::string body,
                co_await send_cgi_command_slow(client, address, std::move(command), policy));
  co_return radio_entries(body);
}

Task<UnitResult<std::vector<RadioEntry>>> fetch_radio_list(UnitClient& client, DeviceAddr address,
                                                           std::string path, RetryPolicy policy,
                                                           std::optional<std::string> body) {
  CO_TRY_ASSIGN(const std::string reply,
                co_await send_unit_request(std::move(body), kSlowUnitTimeout, client, address,
                                           std::move(path), kUnitReplyLimit, policy));
  co_return radio_entries(reply);
}

Task<UnitResult<std::vector<LibraryItem>>> search_library(UnitClient& client, DeviceAddr address,
                                                          SearchKind kind, std::string text,
                                                          std::uint32_t offset,
                                                          std::uint32_t count) {
  CO_TRY_ASSIGN(const std::string endpoint, require_b_series(client, address));
  // The text goes last, so that nothing that the unit reads from it can stand for another
  // parameter.
  const std::string path = fmt::format(
      "{}?search&artists={}&albums={}&tracks={}&radio=N&video=N&offset={}&count={}&time={}"
      "&string={}",
      endpoint, yes_for(SearchKind::artists, kind), yes_for(SearchKind::albums, kind),
      yes_for(SearchKind::tracks, kind), offset, std::clamp(count, kLeastCount, kMostCount),
      now_millis(), encode_query_text(trim(text)));
  CO_TRY_ASSIGN(const std::string body,
                co_await unit_get(client, address, path, kUnitTimeout, RetryPolicy::on_no_answer));
  co_return read_reply(body, parse_library_items);
}

Task<UnitResult<void>> play_id(UnitClient& client, DeviceAddr address, std::uint64_t id) {
  // The id is checked before the family, so an unplayable one is refused as such even for a Helix.
  if (item_kind_of_id(id) == ItemKind::other) {
    co_return invalid("{} isn't something that can be played.", id);
  }
  // In zone 2, id N becomes `playID&N&sonos=2`, and `send_cgi_command` adds the time. Zone 0 plays
  // on the unit itself.
  const std::string command = fmt::format("playID&{}&sonos={}", id, zone_index(client, address));
  CO_TRY(co_await send_cgi_command(client, address, command, RetryPolicy::on_no_connection));
  co_return UnitResult<void>();
}

Task<UnitResult<JsonObject>> fetch_generic_settings(UnitClient& client, DeviceAddr address) {
  CO_TRY_ASSIGN(const std::string body, co_await unit_get(client, address, "getGenericSettings",
                                                          kUnitTimeout, RetryPolicy::on_no_answer));
  CO_TRY_ASSIGN(Json value, reply_json(body));
  // Points into `value`, which must stay non-const so that the members can be moved out and not
  // copied.
  if (auto* settings = value.if_object()) {
    co_return std::move(*settings);
  }
  co_return std::unexpected<CommandError>(CommandError::BadReply{});
}

Task<UnitResult<void>> press_unit_key(UnitClient& client, DeviceAddr address, KeyPress key) {
  const auto endpoint = unit_cgi(client, address);
  // The recorded endpoint picks the form, and an address with no record gets the Helix one. On a
  // B-series unit the key itself is the command, followed by the zone.
  const std::string path = endpoint ? unit_url(*endpoint, fmt::format("{}&sonos={}", to_string(key),
                                                                      zone_index(client, address)))
                                    : fmt::format("Event?key={}", to_string(key));
  CO_TRY(co_await unit_get(client, address, path, kUnitTimeout, RetryPolicy::on_no_connection));
  co_return UnitResult<void>();
}

}  // namespace corvani::helix
