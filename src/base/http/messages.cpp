#include "base/http/messages.h"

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

std::optional<std::uint64_t> HttpHead::announced_length() const {
  const auto length = header("Content-Length");
  return length && !header("Transfer-Encoding") ? parse_unsigned(*length) : std::nullopt;
}

}  // namespace corvani
