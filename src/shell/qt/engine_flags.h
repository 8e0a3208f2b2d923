#pragma once

namespace corvani::shell::qt {

// Passes the desktop's dark scheme and its wish for less motion on to the web engine, which takes
// neither by itself, and has its script engine keep the page's garbage short. Call it after the
// application object exists and before the engine starts.
void pass_desktop_preferences_to_engine(bool reduced_motion);

}  // namespace corvani::shell::qt
