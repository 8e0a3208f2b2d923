#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/json.h"
#include "base/try.h"
#include "commands/unit.h"
#include "helix/client/request_path.h"
#include "helix/command_error.h"
#include "helix/reply.h"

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

// A reply read as JSON and then by `read`, which finds nothing in a reply of another shape: one
// that Corvani couldn't read.
template <class T>
helix::UnitResult<T> read_reply(std::string_view body, std::optional<T> (*read)(const Json&)) {
  TRY_ASSIGN(const Json value, helix::reply_json(body));
  auto found = read(value);
  if (!found) {
    return std::unexpected<helix::CommandError>(helix::CommandError::BadReply{});
  }
  return *std::move(found);
}

// A reply that must itself be a JSON list, each element read by `read`; the elements that it finds
// nothing in are left out. A reply of another shape is one that Corvani couldn't read.
template <class T>
helix::UnitResult<std::vector<T>> read_list_reply(std::string_view body,
                                                  std::optional<T> (*read)(const Json&)) {
  TRY_ASSIGN(const Json value, helix::reply_json(body));
  const JsonArray* elements = value.if_array();
  if (!elements) {
    return std::unexpected<helix::CommandError>(helix::CommandError::BadReply{});
  }
  std::vector<T> entries;
  for (const Json& element : *elements) {
    if (auto entry = read(element)) {
      entries.push_back(*std::move(entry));
    }
  }
  return entries;
}

}  // namespace corvani::commands
