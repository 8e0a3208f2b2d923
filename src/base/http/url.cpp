/*
 * Escapes text for use in addresses, and reads or resolves addresses with libcurl's own URL
 * parser. Each address passes through `escape_for_request_line` before it is parsed, so blanks and
 * non-ASCII bytes are already escapes when libcurl sees them. An address that libcurl refuses
 * gives no `Url` at all, never a partly filled one.
 */
#include "base/http/url.h"

#include <initializer_list>
#include <memory>

#include <curl/curl.h>

namespace corvani {
namespace {

std::string part_of(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  // A part that the address lacks leaves `text` null and comes out empty; otherwise libcurl
  // allocated it, and `curl_free` must release it.
  curl_url_get(url, part, &text, 0);
  const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl_free);
  return text ? text : "";
}

// Each address is read relative to the one before it.
std::optional<Url> follow(std::initializer_list<std::string_view> addresses) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  for (const std::string_view address : addresses) {
    // Setting a URL on a handle that already holds one resolves it against that one: `../d` after
    // a path `/b/c` gives `/d`. The first has nothing to lean on and must be absolute.
    if (curl_url_set(url.get(), CURLUPART_URL, escape_for_request_line(address).c_str(), 0) !=
        CURLUE_OK) {
      return std::nullopt;
    }
  }
  return Url{.text = part_of(url.get(), CURLUPART_URL),
             .scheme = part_of(url.get(), CURLUPART_SCHEME),
             .host = part_of(url.get(), CURLUPART_HOST)};
}

}  // namespace

void append_percent_escape(std::string& text, unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  constexpr unsigned kNibble = 4;
  constexpr unsigned kLowNibble = 0x0F;
  text += '%';
  text += kDigits[byte >> kNibble];
  text += kDigits[byte & kLowNibble];
}

std::string percent_escape(std::string_view text,
                           const std::function<bool(unsigned char)>& needs_escape) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (const auto byte = static_cast<unsigned char>(c); needs_escape(byte)) {
      append_percent_escape(escaped, byte);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string escape_url_component(std::string_view text) {
  return percent_escape(text, [](unsigned char c) {
    const bool alphanumeric =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return !alphanumeric && c != '-' && c != '.' && c != '_' && c != '~';
  });
}

std::string escape_for_request_line(std::string_view url) {
  // `%` lies inside the allowed range, so `%20` stays as it is, while a blank becomes `%20`.
  return percent_escape(url, [](unsigned char c) { return c <= ' ' || c > '~'; });
}

std::optional<Url> parse_url(std::string_view text) { return follow({text}); }

std::optional<Url> resolve_url(std::string_view base, std::string_view reference) {
  return follow({base, reference});
}

}  // namespace corvani
