#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "commands/invocation.h"
#include "commands/parameters.h"
#include "helix/address.h"
#include "helix/command_error.h"
#include "helix/session/shared.h"

namespace corvani::commands {

// The session, for the commands that steer it or find their unit themselves.
inline constexpr Shared<helix::SessionShared> kSession{"session"};

// The unit that a command acts on: the one that the session is connected to, or the one that it
// is looking for again after losing it.
struct Unit {
  std::shared_ptr<helix::SessionShared> session;
  helix::DeviceAddr address;

  helix::UnitClient& client() const { return session->client(); }
};

// A command's unit. The session is taken with the other parameters; the unit is asked for once
// all of them could be read, so that a bad argument is what a call hears of first. Without a unit
// the call fails before its body runs, and does not wake the session.
struct UnitParameter {
  struct Read {
    std::shared_ptr<helix::SessionShared> session;
    std::optional<helix::DeviceAddr> address;

    std::optional<helix::CommandError> settle();
    // Once the body has run: the session looks at the unit again soon.
    void wake() const { session->wake().notify_one(); }
  };

  std::expected<Read, std::string> read(const Invocation& invocation) const;
  static Unit pass(Read& read) { return {read.session, *std::move(read.address)}; }
};

inline constexpr UnitParameter kUnit;

}  // namespace corvani::commands
