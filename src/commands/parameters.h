#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "commands/arguments.h"
#include "commands/invocation.h"

// The parameters that a row of the command table declares, each read from the call in turn. A
// parameter gives its `Read`, or the whole text of the call's failure; its `pass` hands the body
// what it reads.
namespace corvani::commands {

namespace detail {
template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;
}  // namespace detail

// The JSON argument under `key`, read by `reader`. For a `std::optional` type the argument may be
// missing or null.
template <class T, class Reader>
struct Argument {
  using Read = T;

  std::string_view key;
  Reader reader;

  std::expected<T, std::string> read(const Invocation& invocation) const {
    const std::string_view command = invocation.call.name;
    const auto* object = std::get_if<JsonObject>(&invocation.call.arguments);
    if (!object) {
      return std::unexpected(invalid_args(key, command, bytes_payload_reason(command, key)));
    }
    const Json* value = object->if_contains(key);
    if constexpr (detail::is_optional<T>) {
      if (!value || value->is_null()) {
        return std::nullopt;
      }
    }
    if (!value) {
      return std::unexpected(invalid_args(key, command, missing_key_reason(command, key)));
    }
    auto read = reader(*value);
    if (!read) {
      return std::unexpected(invalid_args(key, command, read.error()));
    }
    return T(*std::move(read));
  }

  static T pass(T& read) { return std::move(read); }
};

template <class T>
struct DefaultReader {
  auto operator()(const Json& value) const { return read_value<T>(value); }
};

template <class T>
struct DefaultReader<std::optional<T>> : DefaultReader<T> {};

// arg<std::uint8_t>("volume"), arg<std::optional<std::uint64_t>>("limit")
template <class T>
constexpr Argument<T, DefaultReader<T>> arg(std::string_view key) {
  return {key, {}};
}

// arg("key", helix::key_press_from_json): a type with a reader of its own.
template <class Reader>
constexpr auto arg(std::string_view key, Reader reader) {
  using T = typename std::invoke_result_t<Reader, const Json&>::value_type;
  return Argument<T, Reader>{key, reader};
}

// The shared object of type T (see `SharedState`), which the command knows as `key`. The body
// takes it as `T&`.
template <class T>
struct Shared {
  using Read = std::shared_ptr<T>;

  std::string_view key;

  std::expected<Read, std::string> read(const Invocation& invocation) const {
    auto object = invocation.context.state ? invocation.context.state->find<T>() : nullptr;
    if (!object) {
      return std::unexpected(
          fmt::format("command {} needs `{}`, which is not set up", invocation.call.name, key));
    }
    return object;
  }

  static T& pass(const Read& read) { return *read; }
};

template <class T>
constexpr Shared<T> shared(std::string_view key) {
  return {key};
}

}  // namespace corvani::commands
