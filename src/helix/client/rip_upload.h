#pragma once

#include <cstdint>
#include <optional>

#include "base/async/task.h"
#include "helix/client/rip_form.h"
#include "helix/client/unit_client.h"
#include "helix/command_error.h"

namespace corvani::helix {

// Has a B-series unit rip the disc in its drive under the names given, uploaded as a form. Firmware
// that does not take the names answers the upload with an HTTP error; then, when `lookup_match`
// names one of the unit's own lookup matches, the unit rips under that match instead. Gives
// whether the names were used.
Task<UnitResult<bool>> start_rip(UnitClient& client, DeviceAddr address, RipNames names,
                                 std::optional<std::uint32_t> lookup_match);

}  // namespace corvani::helix
