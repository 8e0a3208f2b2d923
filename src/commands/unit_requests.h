#pragma once

#include <string>

#include "base/async/task.h"
#include "commands/unit.h"
#include "helix/client/request_path.h"
#include "helix/command_error.h"

// GET requests to a command's unit, with the time-out and the reply limit that nearly all take.
// `path` is already encoded.
namespace corvani::commands {

// The reply's body.
Task<helix::UnitResult<std::string>> unit_get(const Unit& unit, std::string path,
                                              helix::RetryPolicy policy);

// For a request whose reply says no more than that it arrived.
Task<helix::UnitResult<void>> unit_act(const Unit& unit, std::string path,
                                       helix::RetryPolicy policy);

// For a B-series command ("{endpoint}?{command}&time={ms}") whose reply says no more than that it
// arrived. A Helix is refused before anything is sent.
Task<helix::UnitResult<void>> cgi_act(const Unit& unit, std::string command,
                                      helix::RetryPolicy policy);

}  // namespace corvani::commands
