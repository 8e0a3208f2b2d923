/*
 * Finds out which family of unit answers at an address and reads its status. The probe tries paths
 * straight through the probe client and records the family once a reply parses; later fetches go
 * by that record and send through the locked request path. For a B-series unit the chosen zone is
 * applied to the parsed status, and a fetch adds the radio breadcrumbs and the room's playback.
 */
#include "helix/client/probe.h"

#include <fmt/core.h>

#include "base/log.h"
#include "helix/client/family.h"
#include "helix/client/radio_breadcrumbs.h"
#include "helix/client/zone_choice.h"
#include "helix/reply.h"

namespace corvani::helix {
namespace {

constexpr Log kLog("corvani_lib::helix::client");

Task<UnitResult<std::string>> probe_get(const UnitClient& client, const DeviceAddr& address,
                                        std::string_view path, Duration timeout) {
  HttpRequest request{.url = fmt::format("http://{}/{}", address, path), .timeout = timeout};
  return read_unit_reply(client.probe_client(), std::move(request), kUnitReplyLimit);
}

std::optional<UnitStatus> b_series_status(std::string_view body, std::string_view endpoint) {
  auto value = reply_json(body);
  return value ? status_from_json(*std::move(value), endpoint) : std::nullopt;
}

// Lays the status of the room that the unit plays to over its own, when a room is chosen. The
// unit's own status stands when the room's does not come.
Task<UnitStatus> with_room_status(UnitClient& client, const DeviceAddr& address,
                                  const std::string& endpoint, Duration timeout,
                                  UnitStatus status) {
  const std::uint32_t zone = zone_index(client, address);
  // Zone 0 is the unit itself, with no room to ask; returning here also keeps `zone - 1` from
  // wrapping. Zone 3 asks for `sonos=2`.
  if (zone == 0) {
    co_return std::move(status);
  }
  // The unit counts its rooms from 0 here, where the other commands keep 0 for itself.
  auto reply =
      co_await send_unit_request(std::nullopt, timeout, client, address,
                                 unit_url(endpoint, fmt::format("sonosStatus&sonos={}", zone - 1)),
                                 kUnitReplyLimit, RetryPolicy::never);
  // Folds a failed request and an unreadable reply into one error, so that one branch logs either
  // and keeps the status already in hand.
  const auto value = reply ? reply_json(*reply) : std::unexpected(reply.error());
  if (!value) {
    kLog.warn("The Sonos room's status didn't come: {}", value.error());
    co_return std::move(status);
  }
  co_return merge_status_json(std::move(status), *value, address.host);
}

}  // namespace

Task<UnitResult<UnitStatus>> probe_status(UnitClient& client, DeviceAddr address,
                                          Duration timeout) {
  const auto helix = co_await probe_get(client, address, "getStatus", timeout);
  // Silence ends the probe here, so a dead address costs one timeout and not three. An HTTP error
  // or an unreadable reply goes on to the CGI endpoints.
  if (!helix && helix.error().unit_did_not_answer()) {
    co_return std::unexpected(helix.error());
  }
  if (helix) {
    if (auto status = parse_status_reply(*helix, address)) {
      remember_cgi(client, address, std::nullopt);
      co_return status;
    }
  }
  for (const std::string_view endpoint : kCgiEndpoints) {
    // A failure here, even a timeout, only moves on to the next endpoint. When both fail the
    // result is `NotAHelix`, and an earlier record for the address stays as it was.
    const auto body = co_await probe_get(client, address, unit_url(endpoint, "status"), timeout);
    if (auto status = body ? b_series_status(*body, endpoint) : std::nullopt) {
      remember_cgi(client, address, std::string(endpoint));
      co_return apply_chosen_zone(client, address, *std::move(status));
    }
  }
  co_return std::unexpected<CommandError>(CommandError::NotAHelix{.address = address});
}

Task<UnitResult<UnitStatus>> fetch_cgi_status(UnitClient& client, DeviceAddr address,
                                              std::string endpoint, Duration timeout,
                                              RetryPolicy policy) {
  const auto body =
      co_await send_unit_request(std::nullopt, timeout, client, address,
                                 unit_url(endpoint, "status"), kUnitReplyLimit, policy);
  if (!body) {
    co_return std::unexpected(body.error());
  }
  auto status = b_series_status(*body, endpoint);
  if (!status) {
    co_return std::unexpected<CommandError>(CommandError::NotAHelix{.address = address});
  }
  status->breadcrumbs = radio_breadcrumbs(client, address);
  UnitStatus zoned = apply_chosen_zone(client, address, *std::move(status));
  // The first request has given up the queue by now, so another command may reach the unit before
  // the room is asked.
  co_return co_await with_room_status(client, address, endpoint, timeout, std::move(zoned));
}

Task<UnitResult<UnitStatus>> fetch_status(UnitClient& client, DeviceAddr address) {
  // An address with no record is asked as a Helix; nothing here probes or records a family.
  if (auto endpoint = unit_cgi(client, address)) {
    co_return co_await fetch_cgi_status(client, address, *std::move(endpoint), kUnitTimeout,
                                        RetryPolicy::on_no_answer);
  }
  const auto body =
      co_await send_unit_request(std::nullopt, kUnitTimeout, client, address, "getStatus",
                                 kUnitReplyLimit, RetryPolicy::on_no_answer);
  if (!body) {
    co_return std::unexpected(body.error());
  }
  co_return parse_status_reply(*body, address);
}

}  // namespace corvani::helix
