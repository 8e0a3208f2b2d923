/*
 * Looks a disc up in two stages that share one client, and with it the timeout and redirect limit.
 * fetch_releases gets the release list, which parse_disc_matches turns into matches; front_cover
 * then checks, one match after another, each release id left in a cover and puts an address or
 * nothing in its place. A failure in the first stage ends in a log line and an empty list, while a
 * failure in the second costs only that one cover.
 */
#include "commands/musicbrainz/lookup.h"

#include <fmt/format.h>

#include "base/http/url.h"
#include "base/log.h"
#include "base/settings.h"

namespace corvani::commands {
namespace {

constexpr Log kLog("corvani_lib::commands");

constexpr auto kRequestTimeout = 12s;
constexpr std::size_t kMaxRedirects = 10;
// Far above the largest release list of one disc id, and enough to keep a misbehaving service from
// filling the memory.
constexpr std::size_t kReplyLimit = 32 * 1024 * 1024;
constexpr std::uint16_t kUnknownDisc = 404;

// Why MusicBrainz gave no usable answer.
struct DiscLookupError {
  // `no_answer` covers both a request that failed and a body that could not be read to its end.
  // `status` comes with the HTTP code, which stays 0 for the other kinds.
  enum class Kind { no_answer, status, unreadable };

  Kind kind = Kind::no_answer;
  std::uint16_t status = 0;
};

std::string to_string(const DiscLookupError& error) {
  switch (error.kind) {
    case DiscLookupError::Kind::no_answer:
      return "MusicBrainz didn't answer.";
    case DiscLookupError::Kind::status:
      return fmt::format("MusicBrainz answered with an error (HTTP {}).", error.status);
    case DiscLookupError::Kind::unreadable:
      return "MusicBrainz sent a reply Corvani couldn't read.";
  }
  // Reached only by a value outside the enumeration. Without a `default` label, the compiler can
  // warn when a new kind is left out of the switch.
  return {};
}

// A disc that MusicBrainz does not know has no matches, and no error either.
using Releases = std::expected<std::optional<Json>, DiscLookupError>;

// The disc id goes into the path as it stands, so it has to be one that valid_disc_id accepts.
Task<Releases> fetch_releases(const HttpClient& client, const WebServices& services,
                              const std::string& disc_id) {
  HttpRequest request{
      .url = fmt::format("{}/ws/2/discid/{}?inc=recordings+artist-credits&fmt=json",
                         services.musicbrainz_origin, disc_id),
      .headers = {{"Accept", "application/json"}},
  };
  auto response = co_await client.send(std::move(request));
  if (!response) {
    co_return std::unexpected(DiscLookupError{});
  }
  const std::uint16_t status = response->head().status;
  // Must come before the success check, or a disc that is merely unknown would be logged as a
  // failed lookup.
  if (status == kUnknownDisc) {
    co_return std::nullopt;
  }
  if (!response->head().is_success()) {
    co_return std::unexpected(
        DiscLookupError{.kind = DiscLookupError::Kind::status, .status = status});
  }
  const auto body = co_await response->read_all(kReplyLimit);
  if (!body) {
    co_return std::unexpected(DiscLookupError{});
  }
  auto reply = parse_json(*body);
  if (!reply) {
    co_return std::unexpected(DiscLookupError{.kind = DiscLookupError::Kind::unreadable});
  }
  co_return *std::move(reply);
}

// The address that the release's front cover finally answers at, if it answers with a picture.
Task<std::optional<std::string>> front_cover(const HttpClient& client, const WebServices& services,
                                             const std::string& release_id) {
  // A HEAD request brings the status and headers without the picture itself, which is enough to
  // learn its type and address.
  HttpRequest request{
      .method = HttpMethod::head,
      .url = fmt::format("{}/release/{}/front-500", services.cover_art_origin,
                         escape_url_component(release_id)),
  };
  const auto response = co_await client.send(std::move(request));
  if (!response || !response->head().is_success()) {
    co_return std::nullopt;
  }
  const auto type = response->head().plain_header("Content-Type");
  if (!type || !type->starts_with("image/")) {
    co_return std::nullopt;
  }
  co_return response->head().url;
}

}  // namespace

WebServices configured_web_services() {
  return {.musicbrainz_origin = std::string(settings().musicbrainz_origin),
          .cover_art_origin = std::string(settings().cover_art_origin)};
}

std::string web_user_agent() {
  return fmt::format("Corvani/{} ( {} )", settings().version, settings().link_credit);
}

HttpClient musicbrainz_client(const WebServices& services) {
  // The policy agrees to a redirect while `visited` is at most 10 and refuses from 11 on.
  return HttpClient({
      .user_agent = web_user_agent(),
      .timeout = kRequestTimeout,
      .certificate_authorities = services.certificate_authorities,
      .redirect_policy = [](const Url&, std::size_t visited) { return visited <= kMaxRedirects; },
  });
}

Task<std::vector<DiscMatch>> look_up_disc(WebServices services, std::string disc_id) {
  const HttpClient client = musicbrainz_client(services);
  const auto releases = co_await fetch_releases(client, services, disc_id);
  if (!releases) {
    kLog.warn("Looking the disc up on MusicBrainz failed: {}", to_string(releases.error()));
    co_return std::vector<DiscMatch>{};
  }
  // The outer check was for an error, this one is for an unknown disc; only past both may
  // `**releases` be read.
  if (!*releases) {
    co_return std::vector<DiscMatch>{};
  }
  auto matches = parse_disc_matches(**releases, disc_id);
  for (DiscMatch& match : matches) {
    if (match.cover) {
      // The release id goes in and the address comes out. The assignment waits for the task to
      // end, so the reference to the old text holds throughout, and a failed check empties the
      // cover rather than leaving the id to pass for an address.
      match.cover = co_await front_cover(client, services, *match.cover);
    }
  }
  co_return matches;
}

}  // namespace corvani::commands
