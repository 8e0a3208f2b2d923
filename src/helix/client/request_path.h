#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/http/client.h"
#include "helix/client/unit_client.h"
#include "helix/command_error.h"

namespace corvani::helix {

// When a request that found no answer may be sent again. Many of a unit's requests change
// something on it, and a request whose answer was lost may well have been carried out.
enum class RetryPolicy : std::uint8_t {
  never = 0,
  // After `Unreachable` or `Timeout`.
  on_no_answer = 1,
  // After those only when no connection could be made, so the unit cannot have seen it.
  on_no_connection = 2,
};

// Sends one request to the unit at "http://{address}/{path}" and gives the reply's body. `path` is
// already encoded. With a body the request is a POST of plain text, else a GET. `timeout` bounds
// each attempt from connecting to the end of the body. The unit sees one request at a time, in the
// order in which they were asked: the lock is held across every attempt and every pause between.
Task<UnitResult<std::string>> send_unit_request(std::optional<std::string> body, Duration timeout,
                                                UnitClient& client, DeviceAddr address,
                                                std::string path, std::size_t reply_limit,
                                                RetryPolicy policy);

// A failure of the exchange itself: `Timeout` when time ran out, `BadReply` when the reply was too
// long, else `Unreachable`.
CommandError exchange_failure(const HttpFailure& failure);

// Sends a request once and reads its reply: a status outside 200 to 299 is `Http`, a body longer
// than `reply_limit` is `BadReply`, and a failure of the exchange `Unreachable` or `Timeout`.
Task<UnitResult<std::string>> read_unit_reply(HttpClient http, HttpRequest request,
                                              std::size_t reply_limit);

}  // namespace corvani::helix
