#pragma once

#include <concepts>
#include <expected>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/json.h"
#include "helix/command_error.h"
#include "shell/call.h"

// How a command's result reaches the page.
namespace corvani::commands {

// Bytes answered as they came from the unit or the web: the page gets an ArrayBuffer.
struct RawBytes {
  std::string bytes;
  bool operator==(const RawBytes&) const = default;
};

// The success of a command after which the program is gone: its call is left unanswered.
struct NoAnswer {
  bool operator==(const NoAnswer&) const = default;
};

// The failure's value for the page: a unit command's {"code", "message"}, or a plain text.
// Another error type supplies `Json failure_json(const E&)` in its own namespace.
Json failure_json(const helix::CommandError& error);
Json failure_json(const std::string& text);

namespace detail {

template <class T>
inline constexpr bool is_expected = false;
template <class T, class E>
inline constexpr bool is_expected<std::expected<T, E>> = true;

inline shell::Answer null_answer() { return shell::JsonAnswer{"null"}; }

template <class T>
shell::Answer success_answer(T&& value) {
  using Value = std::remove_cvref_t<T>;
  if constexpr (std::same_as<Value, RawBytes>) {
    return shell::BytesAnswer{std::forward<T>(value).bytes};
  } else {
    return shell::JsonAnswer{write_json(as_json(value))};
  }
}

}  // namespace detail

// The answer to a command's result: compact JSON, raw bytes, or the failure's value; none for
// `NoAnswer`.
template <class Result>
std::optional<shell::Answer> answer_of(Result&& result) {
  using R = std::remove_cvref_t<Result>;
  if constexpr (std::same_as<R, NoAnswer>) {
    return std::nullopt;
  } else if constexpr (detail::is_expected<R>) {
    if (!result) {
      return shell::Failure{failure_json(result.error())};
    }
    if constexpr (std::is_void_v<typename R::value_type>) {
      return detail::null_answer();
    } else {
      return answer_of(*std::forward<Result>(result));
    }
  } else {
    return detail::success_answer(std::forward<Result>(result));
  }
}

// The call failed because no unit is connected; such a call does not wake the session.
template <class Result>
bool wanted_a_unit(const Result& result) {
  if constexpr (detail::is_expected<Result>) {
    if constexpr (std::same_as<typename Result::error_type, helix::CommandError>) {
      return !result && result.error().template as<helix::CommandError::NotConnected>();
    }
  }
  return false;
}

}  // namespace corvani::commands
