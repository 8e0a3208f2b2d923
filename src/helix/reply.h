#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/try.h"
#include "helix/command_error.h"

// Units answer with loose JSON: numbers as numeric text, flags as "0" or "false", texts padded with
// blanks. Every value of every reply is read by these rules. A reader given null (a missing member)
// answers as for a value of the wrong type.
namespace corvani::helix {

// The reply body as one JSON value; bytes that are not UTF-8 become U+FFFD. Anything else is
// `BadReply`.
UnitResult<Json> reply_json(std::string_view body);

// A reply read as JSON and then by `read`, which finds nothing in a reply of another shape: one
// that Corvani couldn't read.
template <class T>
UnitResult<T> read_reply(std::string_view body, std::optional<T> (*read)(const Json&)) {
  TRY_ASSIGN(const Json value, reply_json(body));
  auto found = read(value);
  if (!found) {
    return std::unexpected<CommandError>(CommandError::BadReply{});
  }
  return *std::move(found);
}

// A reply that must itself be a JSON list, each element read by `read`; the elements that it finds
// nothing in are left out. A reply of another shape is one that Corvani couldn't read.
template <class T>
UnitResult<std::vector<T>> read_list_reply(std::string_view body,
                                           std::optional<T> (*read)(const Json&)) {
  TRY_ASSIGN(const Json value, reply_json(body));
  const JsonArray* elements = value.if_array();
  if (!elements) {
    return std::unexpected<CommandError>(CommandError::BadReply{});
  }
  std::vector<T> entries;
  for (const Json& element : *elements) {
    if (auto entry = read(element)) {
      entries.push_back(*std::move(entry));
    }
  }
  return entries;
}

// A text trimmed of white space (none when that leaves nothing), or a number written as the JSON
// writer writes it. Entities are left as they are.
std::optional<std::string> value_text(const Json* value);

// `value_text` with the HTML entities decoded, for titles and names.
std::optional<std::string> value_text_decoded(const Json* value);

// A number, or a text that reads as a decimal number; only finite numbers.
std::optional<double> value_number(const Json* value);

// A text reads as false when it is empty, "0" or "false" in any case; a number when it is zero.
// Anything but a flag, a number or a text is false.
bool value_flag(const Json* value);

// `value_text` when it begins with "http://" or "https://", written so in small letters.
std::optional<std::string> value_http_url(const Json* value);

// A size such as "931.5 GB": the first key that holds a number, or a text that reads as one once
// its trailing "G", "b" and "B" are gone. None when that number is negative.
std::optional<double> first_number_of(const Json& object,
                                      std::initializer_list<std::string_view> keys);

// Zone flags: false only for false and the integer 0.
bool active_flag(const Json& value);

// Log lines: texts as they are, other values as compact JSON, trailing white space removed, and
// lines left empty skipped.
std::vector<std::string> value_lines(const JsonArray& values);

// Reads a decimal number as `value_number` reads a text: an optional sign, digits with an optional
// point, an optional exponent.
std::optional<double> read_decimal(std::string_view text);

}  // namespace corvani::helix
