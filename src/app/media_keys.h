#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "base/async/runtime.h"
#include "commands/shared_state.h"
#include "helix/command_error.h"
#include "helix/key_press.h"
#include "helix/session/shared.h"
#include "os/hotkeys.h"

// The keyboard's media keys and the tray's playback items: each sends a key press to the unit.
namespace corvani::app {

// What a media key or a tray item asks of the unit, sent as that press of the unit's remote.
enum class MediaAction { play_stop, next, back };

helix::KeyPress key_press_of(MediaAction action);

// "play", "next" or "back", for the log.
std::string_view media_action_name(MediaAction action);

struct MediaKeyBinding {
  os::MediaKey key;
  std::string_view name;  // As the key is known across systems.
  MediaAction action;
  bool required = false;  // Without it the media keys are no use.
};

// In the order in which they are claimed.
inline constexpr std::array<MediaKeyBinding, 5> kMediaKeyBindings{{
    {os::MediaKey::play_pause, "MediaPlayPause", MediaAction::play_stop, true},
    {os::MediaKey::track_next, "MediaTrackNext", MediaAction::next},
    {os::MediaKey::track_previous, "MediaTrackPrevious", MediaAction::back},
    {os::MediaKey::fast_forward, "MediaFastForward", MediaAction::next},
    {os::MediaKey::rewind, "MediaRewind", MediaAction::back},
}};

// The media keys as the system's shortcuts: none is claimed until the page turns them on. Used on
// the window's thread only.
class MediaKeys {
 public:
  explicit MediaKeys(std::unique_ptr<os::Hotkeys> hotkeys) : hotkeys_(std::move(hotkeys)) {}

  os::Hotkeys* hotkeys() { return hotkeys_.get(); }

  // Lets go of every key, and waits until no press can come any more.
  void stop() { hotkeys_.reset(); }

 private:
  std::unique_ptr<os::Hotkeys> hotkeys_;
};

// Lets go of every key and, when enabled, claims them again in their order, so that it may be
// called any number of times. Fails when the play key cannot be had; then none is left claimed.
helix::UnitResult<void> helix_media_keys(MediaKeys& keys, bool enabled);

// Sends the press to the connected unit, and wakes the session to show what it did. A press that
// cannot be sent is logged and dropped.
Task<void> media_action_task(std::shared_ptr<helix::SessionShared> session, MediaAction action);

// Starts `media_action_task` in the background; nothing before the session exists.
void send_media_action(Runtime& runtime, const commands::SharedState& state, MediaAction action);

// The one handler of the claimed keys, for each press.
void on_media_shortcut(Runtime& runtime, const commands::SharedState& state, os::MediaKey key);

}  // namespace corvani::app
