#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvani {

// Appends "%" and the byte's two hexadecimal digits, in capitals.
void append_percent_escape(std::string& text, unsigned char byte);

// Writes the bytes that `needs_escape` picks as "%" and two capital hexadecimal digits.
std::string percent_escape(std::string_view text,
                           const std::function<bool(unsigned char)>& needs_escape);

// Escapes all but ASCII letters, digits and "-._~", for a text that is to be one path segment or
// one query value.
std::string escape_url_component(std::string_view text);

// Escapes the bytes that cannot stand in a request line (blanks, control characters, non-ASCII) and
// leaves existing escapes alone. `HttpClient` does this to every address.
std::string escape_for_request_line(std::string_view url);

// An absolute web address, as the HTTP client reads it.
struct Url {
  std::string text;
  std::string scheme;  // In small letters.
  std::string host;    // Any spelling of an IPv4 address is dotted decimal; IPv6 has its brackets.

  bool operator==(const Url&) const = default;
};

std::optional<Url> parse_url(std::string_view text);

// Where `reference`, which may be relative, leads from `base`.
std::optional<Url> resolve_url(std::string_view base, std::string_view reference);

}  // namespace corvani
