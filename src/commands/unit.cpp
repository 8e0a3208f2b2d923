/*
 * Takes the session from a call's parameters and, as a second step, gets from it the address of
 * the current unit.
 */
#include "commands/unit.h"

namespace corvani::commands {

// Has to succeed before `pass` runs, since that dereferences `address`; an empty result means
// success here.
std::optional<helix::CommandError> UnitParameter::Read::settle() {
  auto unit = session->current_unit();
  if (!unit) {
    return std::move(unit).error();
  }
  address = *std::move(unit);
  return std::nullopt;
}

std::expected<UnitParameter::Read, std::string> UnitParameter::read(
    const Invocation& invocation) const {
  auto session = kSession.read(invocation);
  if (!session) {
    return std::unexpected(std::move(session).error());
  }
  return Read{*std::move(session), std::nullopt};
}

}  // namespace corvani::commands
