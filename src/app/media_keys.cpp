#include "app/media_keys.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "base/http/url.h"
#include "base/log.h"
#include "helix/client/senders.h"

namespace corvani::app {
namespace {

constexpr Log kLog("corvani_lib");
constexpr Log kCommandLog("corvani_lib::commands");

void release_all(os::Hotkeys& hotkeys) {
  for (const MediaKeyBinding& binding : kMediaKeyBindings) {
    hotkeys.release(binding.key);
  }
}

void let_go(MediaKeys& keys) {
  release_all(*keys.hotkeys());
  if (os::MediaControls* controls = keys.controls()) {
    controls->stop();
  }
}

std::chrono::microseconds microseconds_of(double seconds) {
  return std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(seconds));
}

// A desktop loads the cover itself: from the web, or from the unit, which serves its pictures to
// anyone on its network.
std::optional<std::string> art_url_of(const helix::DeviceAddr& unit,
                                      const helix::UnitStatus& status) {
  if (status.art_web) {
    return status.art_web;
  }
  if (status.art_path) {
    return escape_for_request_line(fmt::format("http://{}{}", unit, *status.art_path));
  }
  return std::nullopt;
}

}  // namespace

void MediaKeys::show(const helix::SessionSnapshot& snapshot) {
  const os::NowPlaying now = now_playing_of(snapshot);
  asked_.seen(now.controllable ? std::optional(now.playback == os::Playback::playing)
                               : std::nullopt);
  if (controls_) {
    controls_->show(now);
  }
}

std::optional<MediaAction> AskedPlayback::action_for(os::MediaRequest request, bool playing,
                                                     Clock::time_point now) {
  const std::scoped_lock lock(mutex_);
  // A press on its way counts as done until the bound passes. Once the session has shown it, it
  // stands until the session shows otherwise: `playing` was read before this call and may be older.
  if (awaited_ && (*awaited_ == playing || (!shown_ && now - pressed_at_ >= kAwaitedFor))) {
    awaited_.reset();
  }
  const bool will_play = awaited_.value_or(playing);
  const auto action = media_action_for(request, will_play);
  if (action == MediaAction::play_stop) {
    awaited_ = !will_play;
    shown_ = false;
    pressed_at_ = now;
  }
  return action;
}

void AskedPlayback::seen(std::optional<bool> playing) {
  const std::scoped_lock lock(mutex_);
  if (awaited_ && playing == awaited_) {
    shown_ = true;
  } else if (!playing || shown_) {
    awaited_.reset();  // No unit, or the unit has changed since it showed the press.
  }
}

void MediaKeys::stop() {
  hotkeys_.reset();
  if (controls_) {
    controls_->stop();
  }
}

os::NowPlaying now_playing_of(const helix::SessionSnapshot& snapshot) {
  // While the session looks for a lost unit again, presses still go to it.
  const bool taken = snapshot.phase == helix::SessionPhase::connected ||
                     snapshot.phase == helix::SessionPhase::reconnecting;
  if (!taken || !snapshot.status || !snapshot.device) {
    return {};
  }
  const helix::UnitStatus& status = *snapshot.status;
  os::NowPlaying now{.controllable = true};
  now.title = status.track ? status.track : status.station;
  if (status.playing) {
    now.playback = os::Playback::playing;
  } else if (now.title) {
    now.playback = os::Playback::paused;
  }
  now.artist = status.artist;
  now.album = status.album;
  if (status.length) {
    now.length = microseconds_of(*status.length);
  }
  if (status.position) {
    now.position = microseconds_of(*status.position);
  }
  now.art_url = art_url_of(*snapshot.device, status);
  if (status.volume) {
    now.volume = *status.volume / 100.0;
  }
  return now;
}

std::optional<MediaAction> media_action_for(os::MediaRequest request, bool playing) {
  switch (request) {
    case os::MediaRequest::play_pause:
      return MediaAction::play_stop;
    case os::MediaRequest::play:
      return playing ? std::nullopt : std::optional(MediaAction::play_stop);
    case os::MediaRequest::pause:
    case os::MediaRequest::stop:
      return playing ? std::optional(MediaAction::play_stop) : std::nullopt;
    case os::MediaRequest::next:
    case os::MediaRequest::seek_forward:
      return MediaAction::next;
    case os::MediaRequest::previous:
    case os::MediaRequest::seek_back:
      return MediaAction::back;
    case os::MediaRequest::raise:
      return std::nullopt;
  }
  return std::nullopt;
}

helix::KeyPress key_press_of(MediaAction action) {
  switch (action) {
    case MediaAction::play_stop:
      return helix::KeyPress::play;
    case MediaAction::next:
      return helix::KeyPress::next;
    case MediaAction::back:
      return helix::KeyPress::back;
  }
  return helix::KeyPress::play;
}

std::string_view media_action_name(MediaAction action) {
  return helix::to_string(key_press_of(action));
}

helix::UnitResult<void> helix_media_keys(MediaKeys& keys, bool enabled) {
  os::Hotkeys* hotkeys = keys.hotkeys();
  if (!hotkeys) {
    return {};  // The program is ending.
  }
  let_go(keys);
  if (!enabled) {
    return {};
  }
  const auto refuse = [&keys](std::string_view reason) {
    let_go(keys);
    kCommandLog.warn("Could not claim the media keys: {}", reason);
    return helix::invalid("The media keys could not be claimed. Another app may be holding them.");
  };
  // A desktop that holds the keys itself hands each press to the player of its media controls
  // that played last, so there the controls are what the keys need. A key is then claimed as well
  // only where nothing holds it; once claimed it reaches no one else, and a press acts once.
  bool handed_on = false;
  if (os::MediaControls* controls = keys.controls()) {
    if (const auto joined = controls->start(); !joined) {
      return refuse(joined.error());
    }
    handed_on = true;
  }
  for (const MediaKeyBinding& binding : kMediaKeyBindings) {
    const auto claimed = hotkeys->claim(binding.key);
    if (claimed) {
      continue;
    }
    if (!binding.required || handed_on) {
      kCommandLog.info("{} is not available here: {}", binding.name, claimed.error());
      continue;
    }
    return refuse(claimed.error());
  }
  return {};
}

Task<void> media_action_task(std::shared_ptr<helix::SessionShared> session, MediaAction action) {
  auto sent = helix::UnitResult<void>();
  if (auto unit = session->current_unit(); !unit) {
    sent = std::unexpected(std::move(unit).error());
  } else {
    auto press = helix::press_unit_key(session->client(), *std::move(unit), key_press_of(action));
    sent = co_await std::move(press);
  }
  // Whatever came of it, the unit's state is looked at again at once.
  session->wake().notify_one();
  if (!sent) {
    kLog.warn("{} was not sent: {}", media_action_name(action), sent.error());
  }
}

void send_media_action(Runtime& runtime, const commands::SharedState& state, MediaAction action) {
  if (auto session = state.find<helix::SessionShared>()) {
    runtime.spawn(media_action_task(std::move(session), action));
  }
}

void on_media_shortcut(Runtime& runtime, const commands::SharedState& state, os::MediaKey key) {
  const auto binding = std::ranges::find(kMediaKeyBindings, key, &MediaKeyBinding::key);
  if (binding != kMediaKeyBindings.end()) {
    send_media_action(runtime, state, binding->action);
  }
}

void on_media_request(Runtime& runtime, const commands::SharedState& state,
                      os::MediaRequest request) {
  const auto session = state.find<helix::SessionShared>();
  if (!session) {
    return;
  }
  const auto status = session->current_snapshot().status;
  const bool playing = status && status->playing;
  const auto keys = state.find<MediaKeys>();
  if (const auto action =
          keys ? keys->asked().action_for(request, playing) : media_action_for(request, playing)) {
    runtime.spawn(media_action_task(session, *action));
  }
}

}  // namespace corvani::app
