#include "app/media_keys.h"

#include <algorithm>
#include <utility>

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

}  // namespace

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
  release_all(*hotkeys);
  if (!enabled) {
    return {};
  }
  for (const MediaKeyBinding& binding : kMediaKeyBindings) {
    const auto claimed = hotkeys->claim(binding.key);
    if (claimed) {
      continue;
    }
    if (!binding.required) {
      kCommandLog.info("{} is not available here: {}", binding.name, claimed.error());
      continue;
    }
    release_all(*hotkeys);
    kCommandLog.warn("Could not claim the media keys: {}", claimed.error());
    return helix::invalid("The media keys could not be claimed. Another app may be holding them.");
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

}  // namespace corvani::app
