#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/json.h"
#include "helix/client/request_path.h"
#include "helix/key_press.h"
#include "helix/library_item.h"
#include "helix/radio_entry.h"

// One sender for each shape of request that the commands make. Each goes through the request path
// and allows a reply of 4 MiB; a sender for one family refuses a unit of the other before anything
// is sent. Commands that choose the policy say in theirs whether a lost request may be repeated.
namespace corvani::helix {

// Radio directories and whole-library work can keep a unit busy for a while.
inline constexpr Duration kSlowUnitTimeout = 15s;

enum class SearchKind { artists, albums, tracks };

// "{endpoint}?{command}&time={ms}" to a B-series unit; the reply's body.
Task<UnitResult<std::string>> send_cgi_command(UnitClient& client, DeviceAddr address,
                                               std::string command, RetryPolicy policy);
// The same, for commands that take the unit a while.
Task<UnitResult<std::string>> send_cgi_command_slow(UnitClient& client, DeviceAddr address,
                                                    std::string command, RetryPolicy policy);
// "{endpoint}?{command}&path={path}", the path encoded piece by piece. It has no time.
Task<UnitResult<std::string>> send_cgi_path(UnitClient& client, DeviceAddr address,
                                            std::string command, std::string unit_path,
                                            RetryPolicy policy);
// "{endpoint}?{command}&time={ms}&name={name}", the name encoded; sent again only when it cannot
// have reached the unit.
Task<UnitResult<void>> send_cgi_named(UnitClient& client, DeviceAddr address, std::string command,
                                      std::string name);

// The library entries that a B-series command answers with.
Task<UnitResult<std::vector<LibraryItem>>> fetch_cgi_list(UnitClient& client, DeviceAddr address,
                                                          std::string command);
// A B-series radio listing: the reply must be a list.
Task<UnitResult<std::vector<RadioEntry>>> fetch_cgi_radio_list(UnitClient& client,
                                                               DeviceAddr address,
                                                               std::string command,
                                                               RetryPolicy policy);
// A Helix radio listing at `path`, which is sent as it stands; with a body, posted as plain text.
Task<UnitResult<std::vector<RadioEntry>>> fetch_radio_list(
    UnitClient& client, DeviceAddr address, std::string path, RetryPolicy policy,
    std::optional<std::string> body = std::nullopt);

// Searches a B-series library for one kind of entry. `count` is kept to 1 to 1000.
Task<UnitResult<std::vector<LibraryItem>>> search_library(UnitClient& client, DeviceAddr address,
                                                          SearchKind kind, std::string text,
                                                          std::uint32_t offset,
                                                          std::uint32_t count);

// Plays a library entry of a B-series unit in the zone chosen for it.
Task<UnitResult<void>> play_id(UnitClient& client, DeviceAddr address, std::uint64_t id);

// A Helix unit's settings object, whole.
Task<UnitResult<JsonObject>> fetch_generic_settings(UnitClient& client, DeviceAddr address);

// Presses a key of the remote, in the form of the unit's family; a B-series unit plays to its
// chosen zone.
Task<UnitResult<void>> press_unit_key(UnitClient& client, DeviceAddr address, KeyPress key);

}  // namespace corvani::helix
