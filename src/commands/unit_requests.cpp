/*
 * Wraps the unit senders so that a command gives just a path or CGI command and a retry policy.
 * The two `act` functions pass an error on and drop the body of a good reply.
 */
#include "commands/unit_requests.h"

#include <optional>
#include <utility>

#include "base/try.h"
#include "helix/client/senders.h"

namespace corvani::commands {

// The coroutine keeps a reference to `unit`, not a copy, so the caller must keep the unit alive
// until the task has finished; `unit_act` hands its own reference on to here.
Task<helix::UnitResult<std::string>> unit_get(const Unit& unit, std::string path,
                                              helix::RetryPolicy policy) {
  co_return co_await helix::send_unit_request(std::nullopt, helix::kUnitTimeout, unit.client(),
                                              unit.address, std::move(path), helix::kUnitReplyLimit,
                                              policy);
}

Task<helix::UnitResult<void>> unit_act(const Unit& unit, std::string path,
                                       helix::RetryPolicy policy) {
  CO_TRY(co_await unit_get(unit, std::move(path), policy));
  co_return helix::UnitResult<void>();
}

Task<helix::UnitResult<void>> cgi_act(const Unit& unit, std::string command,
                                      helix::RetryPolicy policy) {
  CO_TRY(co_await helix::send_cgi_command(unit.client(), unit.address, std::move(command), policy));
  co_return helix::UnitResult<void>();
}

}  // namespace corvani::commands
