/*
 * Loads a picture from a web address and turns whatever goes wrong into a text for the page.
 * `fetch` checks the address, the status, the content type and the size in that order, and stops
 * at the first that fails. `web_image` logs that failure and answers with its text. Redirects are
 * left to the rules of the client that is passed in.
 */
#include "commands/web_images/web_image.h"

#include "base/log.h"
#include "commands/web_images/public_address.h"

namespace corvani::commands {
namespace {

constexpr Log kLog("corvani_lib::commands");

using Picture = std::expected<RawBytes, PictureError>;

std::unexpected<PictureError> failure(PictureError::Kind kind, std::uint16_t status = 0) {
  return std::unexpected(PictureError{.kind = kind, .status = status});
}

bool names_a_picture(std::string_view type) {
  return type.starts_with("image/") || type.starts_with("application/octet-stream");
}

// Both references stay valid while this is suspended, because `web_image` holds the client and the
// address in its own frame and awaits the result.
Task<Picture> fetch(const HttpClient& client, const std::string& address) {
  const auto url = parse_url(address);
  if (!url || !is_public_url(*url)) {
    co_return failure(PictureError::Kind::not_public);
  }
  HttpRequest request{.url = url->text};
  auto response = co_await client.send(std::move(request));
  if (!response) {
    // The cause in detail goes to the debug log alone; the page gets the general text.
    kLog.debug("{}: {}", url->text, response.error().message);
    co_return failure(PictureError::Kind::unreachable);
  }
  const HttpHead& head = response->head();
  if (!head.is_success()) {
    co_return failure(PictureError::Kind::http, head.status);
  }
  // Checked before the body is read, so that a web page, say, isn't loaded into memory first. A
  // missing or empty type is let through.
  if (const auto type = head.plain_header("Content-Type");
      type && !type->empty() && !names_a_picture(*type)) {
    co_return failure(PictureError::Kind::not_an_image);
  }
  auto body = co_await response->read_all(kMostPictureBytes);
  // Going over the cap has its own kind; any other failure while reading counts as unreachable.
  if (!body) {
    co_return failure(body.error().kind == HttpFailure::Kind::too_big
                          ? PictureError::Kind::too_big
                          : PictureError::Kind::unreachable);
  }
  co_return RawBytes{*std::move(body)};
}

}  // namespace

std::string to_string(const PictureError& error) {
  switch (error.kind) {
    case PictureError::Kind::not_public:
      return "That isn't a web address Corvani will load a picture from.";
    case PictureError::Kind::unreachable:
      return "The picture couldn't be loaded.";
    case PictureError::Kind::http:
      return fmt::format("The picture couldn't be loaded (HTTP {}).", error.status);
    case PictureError::Kind::not_an_image:
      return "That address isn't a picture.";
    case PictureError::Kind::too_big:
      return "The picture is too big.";
  }
  // Reached only by a value outside the enum. Without a `default`, compilers can warn about a new
  // kind that has no text.
  return {};
}

Task<helix::UnitResult<RawBytes>> web_image(HttpClient client, std::string url) {
  auto picture = co_await fetch(client, url);
  if (!picture) {
    const std::string text = to_string(picture.error());
    kLog.info("A picture wasn't loaded: {}", text);
    co_return helix::invalid("{}", text);
  }
  co_return *std::move(picture);
}

}  // namespace corvani::commands
