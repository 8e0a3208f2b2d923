/*
 * Turns a command error or a plain text into a failure's JSON value.
 */
#include "commands/answer.h"

namespace corvani::commands {

Json failure_json(const helix::CommandError& error) { return helix::command_error_value(error); }

Json failure_json(const std::string& text) { return boost::json::string(text); }

}  // namespace corvani::commands
