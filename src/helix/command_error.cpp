/*
 * Turns a command failure into its short code, its sentence for the user and the JSON that carries
 * both. Each conversion visits the reason with one handler per alternative and no catch-all, so a
 * new alternative doesn't compile until both visits handle it. The two transport questions look at
 * the timeout and unreachable reasons alone.
 */
#include "helix/command_error.h"

namespace corvani::helix {
namespace {

// Joins several lambdas into one object for std::visit. The using-declaration puts their call
// operators into one overload set; without it a call would be ambiguous between the bases.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

}  // namespace

bool CommandError::unit_did_not_answer() const {
  return as<Unreachable>() != nullptr || as<Timeout>() != nullptr;
}

bool CommandError::while_connecting() const {
  if (const auto* unreachable = as<Unreachable>()) {
    return unreachable->connect;
  }
  if (const auto* timeout = as<Timeout>()) {
    return timeout->connect;
  }
  return false;
}

// Every handler returns a string literal, so the view stays valid after the error is gone. A bad
// address and a failed check share one code, and their messages tell them apart.
std::string_view code_of(const CommandError& error) {
  return std::visit(Overloaded{
                        [](const CommandError::Unreachable&) { return "unreachable"; },
                        [](const CommandError::Timeout&) { return "timeout"; },
                        [](const CommandError::Http&) { return "http"; },
                        [](const CommandError::BadReply&) { return "badReply"; },
                        [](const CommandError::NotAHelix&) { return "notAHelix"; },
                        [](const CommandError::NotConnected&) { return "notConnected"; },
                        [](const CommandError::BadAddress&) { return "invalid"; },
                        [](const CommandError::Invalid&) { return "invalid"; },
                    },
                    error.reason);
}

// std::visit needs the same return type from every handler, so those that return a literal name
// std::string explicitly.
std::string to_string(const CommandError& error) {
  return std::visit(
      Overloaded{
          [](const CommandError::Unreachable&) -> std::string {
            return "The Vevidoz did not answer.";
          },
          [](const CommandError::Timeout&) -> std::string {
            return "The Vevidoz took too long to answer.";
          },
          [](const CommandError::Http& http) {
            return fmt::format("The Vevidoz answered with an error (HTTP {}).", http.status);
          },
          [](const CommandError::BadReply&) -> std::string {
            return "The Vevidoz sent a reply Corvani couldn't read.";
          },
          [](const CommandError::NotAHelix& not_a_helix) {
            return fmt::format("Whatever answered at {} isn't a Vevidoz.", not_a_helix.address);
          },
          [](const CommandError::NotConnected&) -> std::string {
            return "Not connected to a Vevidoz.";
          },
          [](const CommandError::BadAddress& bad) { return to_string(bad.error); },
          [](const CommandError::Invalid& invalid) { return invalid.message; },
      },
      error.reason);
}

Json command_error_value(const CommandError& error) {
  return json_object({{"code", code_of(error)}, {"message", to_string(error)}});
}

}  // namespace corvani::helix
