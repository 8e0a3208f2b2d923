#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "base/json.h"
#include "helix/address.h"

namespace corvani::helix {

// Why a request to a unit, or a command that concerns one, failed. The web interface sees it as
// {"code", "message"}; the message is a sentence for the user.
struct CommandError {
  // `connect` is true when the failure came while the connection was being made, so the unit
  // cannot have seen the request; the retry rules depend on it.
  struct Unreachable {
    bool connect = false;
    bool operator==(const Unreachable&) const = default;
  };
  struct Timeout {
    bool connect = false;
    bool operator==(const Timeout&) const = default;
  };
  struct Http {
    std::uint16_t status = 0;
    bool operator==(const Http&) const = default;
  };
  struct BadReply {
    bool operator==(const BadReply&) const = default;
  };
  struct NotAHelix {
    DeviceAddr address;
    bool operator==(const NotAHelix&) const = default;
  };
  struct NotConnected {
    bool operator==(const NotConnected&) const = default;
  };
  struct BadAddress {
    AddressError error;
    bool operator==(const BadAddress&) const = default;
  };
  // A check that Corvani makes itself; the message is the whole sentence.
  struct Invalid {
    std::string message;
    bool operator==(const Invalid&) const = default;
  };

  using Reason = std::variant<Unreachable, Timeout, Http, BadReply, NotAHelix, NotConnected,
                              BadAddress, Invalid>;

  // Each reason is a `CommandError`: `return
  // std::unexpected<CommandError>(CommandError::BadReply{})`.
  template <class Alternative>
    requires std::constructible_from<Reason, Alternative&&>
  CommandError(Alternative&& alternative) : reason(std::forward<Alternative>(alternative)) {}

  template <class Alternative>
  const Alternative* as() const {
    return std::get_if<Alternative>(&reason);
  }

  // The failure was a transport failure (`Unreachable` or `Timeout`).
  bool unit_did_not_answer() const;
  // The `connect` flag of a transport failure; false for every other failure.
  bool while_connecting() const;

  Reason reason;

  bool operator==(const CommandError&) const = default;
};

template <class T>
using UnitResult = std::expected<T, CommandError>;

// "unreachable", "timeout", "http", "badReply", "notAHelix", "notConnected" or "invalid".
std::string_view code_of(const CommandError& error);

std::string to_string(const CommandError& error);

// {"code", "message"}, what a command answers with when it fails.
Json command_error_value(const CommandError& error);

// A failure of Corvani's own checks, for returning at once:
//   co_return invalid("{} isn't something that can be played.", id);
template <class... Args>
std::unexpected<CommandError> invalid(fmt::format_string<Args...> message, Args&&... arguments) {
  return std::unexpected<CommandError>(
      CommandError::Invalid{fmt::format(message, std::forward<Args>(arguments)...)});
}

}  // namespace corvani::helix

template <>
struct fmt::formatter<corvani::helix::CommandError> : fmt::formatter<std::string_view> {
  auto format(const corvani::helix::CommandError& error, fmt::format_context& context) const {
    return fmt::formatter<std::string_view>::format(to_string(error), context);
  }
};
