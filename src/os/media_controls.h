#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The desktop's own media controls, where a program joins them as a player: the controls show
// what it plays, and the desktop hands the keyboard's media keys to the player that played last.
namespace corvani::os {

enum class Playback { stopped, paused, playing };

// What the controls show.
struct NowPlaying {
  Playback playback = Playback::stopped;
  bool controllable = false;  // Whether anything would take a request now.
  std::optional<std::string> title;
  std::optional<std::string> artist;
  std::optional<std::string> album;
  std::optional<std::chrono::microseconds> length;
  std::optional<std::chrono::microseconds> position;
  std::optional<std::string> art_url;  // An address that the desktop loads itself.
  std::optional<double> volume;        // 0 to 1.

  bool operator==(const NowPlaying&) const = default;
};

// What the controls ask of the player.
enum class MediaRequest {
  play_pause,
  play,
  pause,
  stop,
  next,
  previous,
  seek_forward,
  seek_back,
  raise,  // Show the program's window.
};

class MediaControls {
 public:
  // Called on a thread of the controls' own, once for each request; it must not call back into
  // the controls.
  using OnRequest = std::function<void(MediaRequest)>;

  virtual ~MediaControls() = default;

  // Joins the controls. Fails, with the reason, when there are none to join. Joining again does
  // nothing, but where the controls went away meanwhile (a warning says so): then it joins those
  // that there are now.
  virtual std::expected<void, std::string> start() = 0;

  // Leaves them; no request comes once it returns. Does nothing when not joined.
  virtual void stop() = 0;

  // From any thread, joined or not: what is shown once joined.
  virtual void show(const NowPlaying& now) = 0;
};

// None where the system has no such controls for a program to join. `identity` is the name under
// which the controls list the player.
std::unique_ptr<MediaControls> make_media_controls(std::string_view identity,
                                                   MediaControls::OnRequest on_request);

}  // namespace corvani::os
