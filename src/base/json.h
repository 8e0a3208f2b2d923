#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json/value.hpp>

namespace corvani {

// Objects keep their members in order, and integers stay apart from floats.
// Initialise a `Json` with `=` or parentheses: braces make a list.
using Json = boost::json::value;
using JsonArray = boost::json::array;
using JsonObject = boost::json::object;

enum class DuplicateKeys { last_wins, refuse };

// Reads exactly one value, nested at most 128 deep. A failure is a text that says what was wrong.
std::expected<Json, std::string> parse_json(std::string_view text,
                                            DuplicateKeys duplicates = DuplicateKeys::last_wins);

// Compact. A float is written in its shortest form that reads back as that float ("931.5", "2.0"),
// and as null when it is not finite.
std::string write_json(const Json& value);

// One member or element a line, indented by two blanks a level, with no final line break.
std::string write_json_pretty(const Json& value);

// Looking into a value of unknown shape. Null stands for "missing", in and out, so calls chain.
const Json* member(const Json* object, std::string_view key);
inline const Json* member(const Json& object, std::string_view key) { return member(&object, key); }
const JsonArray* if_array(const Json* value);
std::optional<std::string_view> if_string(const Json* value);
std::optional<std::uint64_t> if_unsigned(const Json* value);

// Why a value is none of `names`: "unknown variant `stop`, expected one of `play`, `next`", or
// "expected a text, expected one of …" when it is no text at all.
std::string name_refusal(const Json& value, std::span<const std::string_view> names);

// The meaning of the name that the JSON text holds, out of a table of names and their meanings.
template <class T, std::size_t N>
std::expected<T, std::string> read_name(
    const Json& value, const std::array<std::pair<std::string_view, T>, N>& names) {
  if (const auto text = if_string(&value)) {
    for (const auto& [name, meaning] : names) {
      if (name == *text) {
        return meaning;
      }
    }
  }
  std::array<std::string_view, N> known;
  std::ranges::transform(names, known.begin(), [](const auto& entry) { return entry.first; });
  return std::unexpected(name_refusal(value, known));
}

// The JSON form of a value. A record or an enumeration supplies `Json to_json(const T&)` in its own
// namespace; an absent optional is null.
template <class T>
Json as_json(const T& value) {
  if constexpr (std::is_arithmetic_v<T> || std::same_as<T, Json>) {
    return value;
  } else if constexpr (std::convertible_to<T, std::string_view>) {
    return boost::json::string(std::string_view(value));
  } else if constexpr (requires { value.has_value(); }) {
    return value ? as_json(*value) : Json();
  } else if constexpr (requires { value.first, value.second; }) {
    return JsonArray{as_json(value.first), as_json(value.second)};
  } else if constexpr (requires { value.begin(); }) {
    JsonArray list;
    list.reserve(value.size());
    for (const auto& element : value) {
      list.push_back(as_json(element));
    }
    return list;
  } else {
    return to_json(value);
  }
}

struct JsonMember {
  JsonMember(std::string_view name, const auto& from) : key(name), value(as_json(from)) {}
  std::string_view key;
  mutable Json value;  // Lets `json_object` move it out of the initialiser list.
};

// json_object({{"host", address.host}, {"port", address.port}})
Json json_object(std::initializer_list<JsonMember> members);

}  // namespace corvani
