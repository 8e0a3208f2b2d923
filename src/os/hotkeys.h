#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace corvani::os {

enum class MediaKey { play_pause, track_next, track_previous, fast_forward, rewind };

// The keyboard's media keys, claimed without modifiers for the whole desktop. Use it from one
// thread. Destroying it releases every key.
class Hotkeys {
 public:
  // Called on a thread of its own, once for each press: not for a release, nor for auto-repeat.
  using OnPress = std::function<void(MediaKey)>;

  virtual ~Hotkeys() = default;

  // Fails, with the reason, when the system has no such key or another program holds it.
  virtual std::expected<void, std::string> claim(MediaKey key) = 0;

  // Does nothing for a key that is not claimed.
  virtual void release(MediaKey key) = 0;
};

// Costs nothing until the first claim.
std::unique_ptr<Hotkeys> make_hotkeys(Hotkeys::OnPress on_press);

}  // namespace corvani::os
