/*
 * Builds the settings of the HTTP client that loads web pictures, and picks the client that a call
 * gets.
 */
#include "commands/web_images/picture_client.h"

#include "commands/musicbrainz/lookup.h"
#include "commands/web_images/public_address.h"

namespace corvani::commands {
namespace {

constexpr auto kPictureTimeout = 15s;

}  // namespace

HttpSettings picture_http_settings(std::optional<Path> certificate_authorities) {
  // Both checks are needed: the redirect policy judges a URL, where a host name passes unresolved,
  // and the address filter judges IP addresses.
  return {
      .user_agent = web_user_agent(),
      .timeout = kPictureTimeout,
      .certificate_authorities = std::move(certificate_authorities),
      .redirect_policy = image_redirect_policy,
      .address_filter = is_public_ip,
  };
}

std::expected<HttpClient, std::string> PictureClientParameter::read(
    const Invocation& invocation) const {
  if (invocation.context.state) {
    if (const auto own = invocation.context.state->find<PictureClient>()) {
      return own->http;
    }
  }
  // Built on the first call that finds no client in the shared state, then reused.
  static const HttpClient kClient(picture_http_settings());
  return kClient;
}

}  // namespace corvani::commands
