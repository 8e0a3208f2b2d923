#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <limits>
#include <string>
#include <string_view>

#include "base/json.h"

// Reading a command's arguments out of the page's JSON. A failure is the reason, which names what
// was expected and what was found; the dispatcher puts it into the sentence that the page gets.
namespace corvani::commands {

template <class T>
using ArgumentRead = std::expected<T, std::string>;

ArgumentRead<std::string> read_text(const Json& value);
ArgumentRead<bool> read_flag(const Json& value);
// Any JSON number, integers too.
ArgumentRead<double> read_float(const Json& value);
// A JSON integer from 0 to `largest`; a negative number, a fraction or a larger one is refused.
ArgumentRead<std::uint64_t> read_unsigned(const Json& value, std::uint64_t largest);

// The reader of an argument of type T, for the types that need no reader of their own.
template <class T>
ArgumentRead<T> read_value(const Json& value) {
  if constexpr (std::same_as<T, std::string>) {
    return read_text(value);
  } else if constexpr (std::same_as<T, bool>) {
    return read_flag(value);
  } else if constexpr (std::same_as<T, double>) {
    return read_float(value);
  } else {
    static_assert(std::unsigned_integral<T>, "give this type's reader to `arg`");
    const auto number = read_unsigned(value, std::numeric_limits<T>::max());
    if (!number) {
      return std::unexpected(number.error());
    }
    return static_cast<T>(*number);
  }
}

// "invalid args `volume` for command `helix_set_volume`: …", the one failure of an argument.
std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason);
std::string missing_key_reason(std::string_view command, std::string_view key);
std::string bytes_payload_reason(std::string_view command, std::string_view key);

}  // namespace corvani::commands
