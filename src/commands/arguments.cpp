/*
 * Checks single JSON values against the type a command wants, and words the failures. A reader
 * tests the value's kind before it takes anything out, so a text such as "5" is not read as a
 * number. On a mismatch it gives a reason that shows the value found, and the functions at the end
 * build the sentences around such reasons.
 */
#include "commands/arguments.h"

#include <fmt/format.h>

#include "base/text.h"

namespace corvani::commands {
namespace {

// Enough of a text to recognise it by.
constexpr std::size_t kShownCharacters = 40;

std::string described(const Json& value) {
  if (value.is_string()) {
    const std::string_view text = value.get_string();
    const auto shown = first_characters(text, kShownCharacters);
    // Equal sizes mean that nothing was cut. A cut text is quoted first, so the "…" stands outside
    // the quotes.
    return shown.size() == text.size() ? write_json(value)
                                       : write_json(Json(boost::json::string(shown))) + "…";
  }
  // Lists and objects are only named, which keeps the message short however much they hold.
  if (value.is_array()) {
    return "a list";
  }
  if (value.is_object()) {
    return "an object";
  }
  return write_json(value);
}

std::string mismatch(std::string_view expected, const Json& found) {
  return fmt::format("expected {}, found {}", expected, described(found));
}

}  // namespace

ArgumentRead<std::string> read_text(const Json& value) {
  if (!value.is_string()) {
    return std::unexpected(mismatch("a text", value));
  }
  return std::string(value.get_string());
}

ArgumentRead<bool> read_flag(const Json& value) {
  if (!value.is_bool()) {
    return std::unexpected(mismatch("true or false", value));
  }
  return value.get_bool();
}

ArgumentRead<double> read_float(const Json& value) {
  if (!value.is_number()) {
    return std::unexpected(mismatch("a number", value));
  }
  // Integers are converted too; beyond 2^53 they may be rounded.
  return value.to_number<double>();
}

ArgumentRead<std::uint64_t> read_unsigned(const Json& value, std::uint64_t largest) {
  const auto number = if_unsigned(&value);
  // The limit is what makes the cast in `read_value` lossless: for an 8-bit type, 256 is refused
  // here and not turned into 0.
  if (!number || *number > largest) {
    return std::unexpected(mismatch(fmt::format("an integer from 0 to {}", largest), value));
  }
  return *number;
}

std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason);
}

std::string missing_key_reason(std::string_view command, std::string_view key) {
  return fmt::format("command {} missing required key {}", command, key);
}

std::string bytes_payload_reason(std::string_view command, std::string_view key) {
  return fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload",
                     command, key);
}

}  // namespace corvani::commands
