#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "helix/command_error.h"

// Units answer with loose JSON: numbers as numeric text, flags as "0" or "false", texts padded with
// blanks. Every value of every reply is read by these rules. A reader given null (a missing member)
// answers as for a value of the wrong type.
namespace corvani::helix {

// The reply body as one JSON value; bytes that are not UTF-8 become U+FFFD. Anything else is
// `BadReply`.
UnitResult<Json> reply_json(std::string_view body);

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
