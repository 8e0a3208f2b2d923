#pragma once

#include <string>

#include "base/async/task.h"
#include "helix/client/request_path.h"
#include "helix/status.h"

namespace corvani::helix {

// Asks whatever answers at the address for its status, as a Helix and then as a B-series unit on
// each of its two endpoints, and records the family found. It uses the probe client: it does not
// wait for requests in the queue, and sends nothing a second time. `NotAHelix` when nothing there
// answered like a unit; `Unreachable` or `Timeout` when nothing answered at all.
Task<UnitResult<UnitStatus>> probe_status(UnitClient& client, DeviceAddr address, Duration timeout);

// A B-series unit's status through the request path, with the radio browsing and the chosen
// room's playback laid over it.
Task<UnitResult<UnitStatus>> fetch_cgi_status(UnitClient& client, DeviceAddr address,
                                              std::string endpoint, Duration timeout,
                                              RetryPolicy policy);

// The status of a unit of either family, for the commands.
Task<UnitResult<UnitStatus>> fetch_status(UnitClient& client, DeviceAddr address);

}  // namespace corvani::helix
