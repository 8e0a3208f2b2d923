#include "helix/reply.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "base/text.h"
#include "helix/entities.h"

namespace corvani::helix {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::optional<double> number_of(const Json& value) {
  if (value.is_double()) {
    return value.get_double();
  }
  if (value.is_int64()) {
    return static_cast<double>(value.get_int64());
  }
  if (value.is_uint64()) {
    return static_cast<double>(value.get_uint64());
  }
  return std::nullopt;
}

std::size_t skip_digits(std::string_view text, std::size_t at) {
  while (at < text.size() && is_digit(text[at])) {
    ++at;
  }
  return at;
}

// Where the first significant digit of a well-formed decimal stands, as a power of ten; this tells
// a number too small for a double from one too large.
long magnitude_of(std::string_view digits, long exponent) {
  const auto point = std::min(digits.find('.'), digits.size());
  const auto first = digits.find_first_not_of("0.");
  if (first == std::string_view::npos) {
    return 0;
  }
  const auto place = static_cast<long>(point) - static_cast<long>(first);
  return exponent + (place > 0 ? place - 1 : place);
}

}  // namespace

UnitResult<Json> reply_json(std::string_view body) {
  auto value = parse_json(to_valid_utf8(body));
  if (!value) {
    return std::unexpected<CommandError>(CommandError::BadReply{});
  }
  return *std::move(value);
}

std::optional<std::string> value_text(const Json* value) {
  if (!value) {
    return std::nullopt;
  }
  if (const auto text = if_string(value)) {
    const std::string_view trimmed = trim(*text);
    return trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
  }
  if (value->is_int64() || value->is_uint64()) {
    return write_json(*value);
  }
  if (value->is_double() && std::isfinite(value->get_double())) {
    return write_json(*value);
  }
  return std::nullopt;
}

std::optional<std::string> value_text_decoded(const Json* value) {
  auto text = value_text(value);
  if (text) {
    *text = decode_entities(*text);
  }
  return text;
}

std::optional<double> read_decimal(std::string_view text) {
  std::size_t at = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
  const std::size_t whole_start = at;
  at = skip_digits(text, at);
  bool has_digits = at > whole_start;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction_start = ++at;
    at = skip_digits(text, at);
    has_digits = has_digits || at > fraction_start;
  }
  if (!has_digits) {
    return std::nullopt;
  }
  const std::size_t mantissa_end = at;
  long exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    const bool negative = at < text.size() && text[at] == '-';
    at += at < text.size() && (text[at] == '+' || text[at] == '-') ? 1 : 0;
    const std::size_t exponent_start = at;
    at = skip_digits(text, at);
    if (at == exponent_start) {
      return std::nullopt;
    }
    // Anything past a thousand is out of reach of a double either way.
    const auto digits = text.substr(exponent_start, at - exponent_start);
    const auto size = parse_unsigned(digits).value_or(std::numeric_limits<std::uint64_t>::max());
    exponent = static_cast<long>(std::min<std::uint64_t>(size, 100000));
    exponent = negative ? -exponent : exponent;
  }
  if (at != text.size()) {
    return std::nullopt;
  }

  const std::string_view number = text.starts_with('+') ? text.substr(1) : text;
  double read = 0;
  const char* const first = std::to_address(number.begin());
  const auto [end, error] = std::from_chars(first, first + number.size(), read);
  if (error == std::errc::result_out_of_range) {
    const auto digits = text.substr(whole_start, mantissa_end - whole_start);
    if (magnitude_of(digits, exponent) >= 0) {
      return std::nullopt;
    }
    return text.starts_with('-') ? -0.0 : 0.0;
  }
  if (error != std::errc() || !std::isfinite(read)) {
    return std::nullopt;
  }
  return read;
}

std::optional<double> value_number(const Json* value) {
  if (!value) {
    return std::nullopt;
  }
  if (const auto number = number_of(*value)) {
    return std::isfinite(*number) ? number : std::nullopt;
  }
  if (const auto text = if_string(value)) {
    return read_decimal(trim(*text));
  }
  return std::nullopt;
}

bool value_flag(const Json* value) {
  if (!value) {
    return false;
  }
  if (value->is_bool()) {
    return value->get_bool();
  }
  if (const auto number = number_of(*value)) {
    return *number != 0;
  }
  if (const auto text = if_string(value)) {
    const std::string_view trimmed = trim(*text);
    return !trimmed.empty() && trimmed != "0" && !equals_ignoring_ascii_case(trimmed, "false");
  }
  return false;
}

std::optional<std::string> value_http_url(const Json* value) {
  auto text = value_text(value);
  if (text && (text->starts_with("http://") || text->starts_with("https://"))) {
    return text;
  }
  return std::nullopt;
}

std::optional<double> first_number_of(const Json& object,
                                      std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) {
    const Json* value = member(object, key);
    std::optional<double> candidate;
    if (value && value->is_number()) {
      candidate = value_number(value);
      if (!candidate) {
        return std::nullopt;
      }
    } else if (const auto text = if_string(value)) {
      candidate = read_decimal(trim(strip_trailing(trim(*text), "GbB")));
    }
    if (candidate) {
      return *candidate >= 0 ? candidate : std::nullopt;
    }
  }
  return std::nullopt;
}

bool active_flag(const Json& value) {
  if (value.is_bool()) {
    return value.get_bool();
  }
  if (value.is_int64()) {
    return value.get_int64() != 0;
  }
  if (value.is_uint64()) {
    return value.get_uint64() != 0;
  }
  return true;
}

std::vector<std::string> value_lines(const JsonArray& values) {
  std::vector<std::string> lines;
  for (const Json& value : values) {
    const auto text = if_string(&value);
    std::string line = text ? std::string(*text) : write_json(value);
    line.resize(trim_end(line).size());
    if (!line.empty()) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace corvani::helix
