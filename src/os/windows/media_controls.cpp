#include "os/media_controls.h"

namespace corvani::os {

// Windows hands the media keys to hot keys (`hotkeys.h`), and Corvani joins no media controls of
// its own there.
std::unique_ptr<MediaControls> make_media_controls(std::string_view /*identity*/,
                                                   MediaControls::OnRequest /*on_request*/) {
  return nullptr;
}

}  // namespace corvani::os
