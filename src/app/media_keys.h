#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/async/runtime.h"
#include "commands/shared_state.h"
#include "helix/command_error.h"
#include "helix/key_press.h"
#include "helix/session/shared.h"
#include "helix/session/snapshot.h"
#include "os/hotkeys.h"
#include "os/media_controls.h"

// The keyboard's media keys, the desktop's media controls and the tray's playback items: each sends
// a key press to the unit.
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

// Play and Pause ask the unit for a state, which it reaches through its one play key. What was
// pressed for is remembered until the session shows the unit in that state, or for `kAwaitedFor`
// at most, so that a second Play before then does not press the key again and stop what the first
// started. The bound lets a press that the unit never took be made again.
class AskedPlayback {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kAwaitedFor = std::chrono::seconds(5);

  // What the unit is to be sent for `request` while the session shows it `playing` or not; what it
  // presses for is then awaited. From any thread.
  std::optional<MediaAction> action_for(os::MediaRequest request, bool playing,
                                        Clock::time_point now = Clock::now());

  // The session's state: whether it shows the unit playing, or none when it shows no unit, for
  // which nothing is awaited any more.
  void seen(std::optional<bool> playing);

 private:
  std::mutex mutex_;
  std::optional<bool> awaited_;  // Whether the unit was pressed to play, or to stop.
  bool shown_ = false;           // Whether the session has shown the unit as it was pressed to be.
  Clock::time_point pressed_at_;
};

// The media keys as the system's shortcuts, and the desktop's media controls where the system has
// them: none is claimed, and the controls are not joined, until the page turns the keys on. Used on
// the window's thread only, but for `show`.
class MediaKeys {
 public:
  explicit MediaKeys(std::unique_ptr<os::Hotkeys> hotkeys,
                     std::unique_ptr<os::MediaControls> controls = nullptr)
      : hotkeys_(std::move(hotkeys)), controls_(std::move(controls)) {}

  os::Hotkeys* hotkeys() { return hotkeys_.get(); }
  os::MediaControls* controls() { return controls_.get(); }
  AskedPlayback& asked() { return asked_; }

  // From the session's task: what the controls show, now or once they are joined.
  void show(const helix::SessionSnapshot& snapshot);

  // Lets go of every key and leaves the controls, and waits until no press can come any more.
  void stop();

 private:
  std::unique_ptr<os::Hotkeys> hotkeys_;
  std::unique_ptr<os::MediaControls> controls_;  // Kept to the end: `show` may come until then.
  AskedPlayback asked_;
};

// Lets go of every key and leaves the controls and, when enabled, joins the controls and claims
// the keys again in their order, so that it may be called any number of times. Fails when the
// controls cannot be joined, or, where the system has none, when the play key cannot be had; then
// none is left claimed.
helix::UnitResult<void> helix_media_keys(MediaKeys& keys, bool enabled);

// What the desktop's media controls show of the session: what the unit plays while a unit takes
// the presses, and nothing otherwise.
os::NowPlaying now_playing_of(const helix::SessionSnapshot& snapshot);

// What a request of the controls asks of the unit, which has one key for play and stop: none when
// the unit already does what is asked.
std::optional<MediaAction> media_action_for(os::MediaRequest request, bool playing);

// Sends the press to the connected unit, and wakes the session to show what it did. A press that
// cannot be sent is logged and dropped.
Task<void> media_action_task(std::shared_ptr<helix::SessionShared> session, MediaAction action);

// Starts `media_action_task` in the background; nothing before the session exists.
void send_media_action(Runtime& runtime, const commands::SharedState& state, MediaAction action);

// The one handler of the claimed keys, for each press.
void on_media_shortcut(Runtime& runtime, const commands::SharedState& state, os::MediaKey key);

// The one handler of the controls' requests but Raise, which is the window's. Play and Pause
// go by what the media keys' `AskedPlayback` makes of the session's state.
void on_media_request(Runtime& runtime, const commands::SharedState& state,
                      os::MediaRequest request);

}  // namespace corvani::app
