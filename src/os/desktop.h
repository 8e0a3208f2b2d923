#pragma once

namespace corvani::os {

// Whether the user has asked the desktop to keep motion down, by turning its animations off.
bool prefers_reduced_motion();

}  // namespace corvani::os
