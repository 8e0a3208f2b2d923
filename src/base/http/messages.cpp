#include "base/http/messages.h"

#include <algorithm>

#include "base/text.h"

namespace corvani {

std::optional<std::string_view> HttpHead::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (equals_ignoring_ascii_case(key, name)) {
      return value;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> HttpHead::plain_header(std::string_view name) const {
  const auto value = header(name);
  if (value &&
      std::ranges::all_of(*value, [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); })) {
    return value;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> HttpHead::announced_length() const {
  const auto length = header("Content-Length");
  return length && !header("Transfer-Encoding") ? parse_unsigned(*length) : std::nullopt;
}

}  // namespace corvani
