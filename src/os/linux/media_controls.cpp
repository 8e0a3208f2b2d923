#include "os/media_controls.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include "base/log.h"

// The player of the desktop's media controls on the session bus: the bus name
// "org.mpris.MediaPlayer2.{name}" with the object "/org/mpris/MediaPlayer2", whose interfaces
// "org.mpris.MediaPlayer2" and "org.mpris.MediaPlayer2.Player" the desktop reads and calls. A
// desktop that holds the media keys itself hands each press to one such player.
namespace corvani::os {
namespace {

constexpr const char* kObject = "/org/mpris/MediaPlayer2";
constexpr const char* kRoot = "org.mpris.MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";
constexpr const char* kBusName = "org.mpris.MediaPlayer2.corvani";
constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

constexpr Log kLog("corvani_lib");

std::string error_text(int negative_errno) { return std::strerror(-negative_errno); }

const char* playback_name(Playback playback) {
  switch (playback) {
    case Playback::playing:
      return "Playing";
    case Playback::paused:
      return "Paused";
    case Playback::stopped:
      return "Stopped";
  }
  return "Stopped";
}

bool same_track(const NowPlaying& a, const NowPlaying& b) {
  return a.title == b.title && a.artist == b.artist && a.album == b.album;
}

// The properties whose change the desktop is told of. The position is read when wanted, as
// players are expected to leave it out of the change signal.
std::vector<const char*> changed_properties(const NowPlaying& was, const NowPlaying& now) {
  std::vector<const char*> changed;
  if (was.playback != now.playback) {
    changed.push_back("PlaybackStatus");
  }
  if (!same_track(was, now) || was.length != now.length || was.art_url != now.art_url) {
    changed.push_back("Metadata");
  }
  if (was.volume != now.volume) {
    changed.push_back("Volume");
  }
  if (was.controllable != now.controllable) {
    for (const char* name : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause"}) {
      changed.push_back(name);
    }
  }
  return changed;
}

template <class... Values>
int append_entry(sd_bus_message* reply, const char* key, const char* type, Values... values) {
  int r = sd_bus_message_open_container(reply, 'e', "sv");
  if (r >= 0) {
    r = sd_bus_message_append(reply, "s", key);
  }
  if (r >= 0) {
    r = sd_bus_message_open_container(reply, 'v', type);
  }
  if (r >= 0) {
    r = sd_bus_message_append(reply, type, values...);
  }
  if (r >= 0) {
    r = sd_bus_message_close_container(reply);
  }
  if (r >= 0) {
    r = sd_bus_message_close_container(reply);
  }
  return r;
}

class BusPlayer : public MediaControls {
 public:
  BusPlayer(std::string identity, OnRequest on_request)
      : identity_(std::move(identity)), on_request_(std::move(on_request)) {}

  ~BusPlayer() override { stop(); }

  std::expected<void, std::string> start() override {
    std::unique_lock lock(mutex_);
    if (bus_ && !lost_) {
      return {};
    }
    if (bus_) {
      // The bus went away under the loop, which has ended or is ending: let go of both first.
      lock.unlock();
      loop_.join();
      lock.lock();
      close_bus();
    }
    sd_bus* bus = nullptr;
    if (const int r = sd_bus_open_user(&bus); r < 0) {
      return std::unexpected("there is no session bus: " + error_text(r));
    }
    bus_ = bus;
    const auto failed = [this](std::string what, int r) {
      close_bus();
      return std::unexpected(what + ": " + error_text(r));
    };
    // The objects stand before the name comes, so that whoever sees the name finds them.
    int r = sd_bus_add_object_vtable(bus_, nullptr, kObject, kRoot, kRootTable, this);
    if (r >= 0) {
      r = sd_bus_add_object_vtable(bus_, nullptr, kObject, kPlayer, kPlayerTable, this);
    }
    if (r < 0) {
      return failed("the player could not be put on the session bus", r);
    }
    r = sd_bus_request_name(bus_, kBusName, 0);
    if (r == -EEXIST) {
      // Another copy, run for another user's folders, plays on the same desktop.
      const std::string instance = std::string(kBusName) + ".instance" + std::to_string(getpid());
      r = sd_bus_request_name(bus_, instance.c_str(), 0);
    }
    if (r < 0) {
      return failed("the player's name could not be had on the session bus", r);
    }
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) {
      return failed("the player could not wait for the bus", -errno);
    }
    stopping_ = false;
    loop_ = std::thread([this] { serve(); });
    return {};
  }

  void stop() override {
    {
      const std::scoped_lock lock(mutex_);
      if (!bus_) {
        return;
      }
      stopping_ = true;
      wake();
    }
    loop_.join();
    const std::scoped_lock lock(mutex_);
    close_bus();
  }

  void show(const NowPlaying& now) override {
    {
      const std::scoped_lock lock(mutex_);
      if (now == shown_) {
        return;
      }
      if (!same_track(shown_, now)) {
        ++track_number_;
      }
      auto changed = changed_properties(shown_, now);
      shown_ = now;
      if (!bus_ || changed.empty()) {
        return;
      }
      changed.push_back(nullptr);
      sd_bus_emit_properties_changed_strv(bus_, kObject, kPlayer,
                                          const_cast<char**>(changed.data()));
      // A signal that could not be written at once waits for the loop to write it.
      wake();
    }
  }

 private:
  // Under the lock, as `wake_` may be closed otherwise.
  void wake() const {
    const std::uint64_t one = 1;
    std::ignore = write(wake_, &one, sizeof one);
  }

  // Under the lock.
  void close_bus() {
    bus_ = sd_bus_flush_close_unref(bus_);
    lost_ = false;
    if (wake_ >= 0) {
      close(wake_);
      wake_ = -1;
    }
  }

  // Serves the bus until `stop`, or until the bus goes away. The requests are handed on once the
  // lock is let go, so that whatever they start may show something at once.
  void serve() {
    for (;;) {
      pollfd waits[2]{};
      int timeout_ms = -1;
      std::vector<MediaRequest> requests;
      int lost = 0;
      {
        const std::scoped_lock lock(mutex_);
        if (stopping_) {
          return;
        }
        int r = 0;
        while ((r = sd_bus_process(bus_, nullptr)) > 0) {
        }
        requests = std::exchange(requests_, {});
        if (r < 0) {
          lost_ = true;  // A later `start` joins whatever bus there is then afresh.
          lost = r;
        }
        waits[0] = {.fd = sd_bus_get_fd(bus_),
                    .events = static_cast<short>(sd_bus_get_events(bus_))};
        waits[1] = {.fd = wake_, .events = POLLIN};
        std::uint64_t until_us = 0;
        if (sd_bus_get_timeout(bus_, &until_us) >= 0 &&
            until_us != std::numeric_limits<std::uint64_t>::max()) {
          timespec now{};
          clock_gettime(CLOCK_MONOTONIC, &now);
          const auto now_us = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000;
          timeout_ms = until_us > now_us ? static_cast<int>((until_us - now_us + 999) / 1000) : 0;
        }
      }
      for (const MediaRequest request : requests) {
        on_request_(request);
      }
      if (lost < 0) {
        // Until the media keys are turned on again, the desktop hands their presses elsewhere.
        kLog.warn("Left the desktop's media controls, as the session bus went away: {}",
                  error_text(lost));
        return;
      }
      if (stopping_requested()) {
        return;
      }
      poll(waits, 2, timeout_ms);
      std::uint64_t count = 0;
      std::ignore = read(wake_, &count, sizeof count);
    }
  }

  bool stopping_requested() {
    const std::scoped_lock lock(mutex_);
    return stopping_;
  }

  static BusPlayer& of(void* userdata) { return *static_cast<BusPlayer*>(userdata); }

  // The handlers below run in `sd_bus_process`, under the lock.

  static int asked(sd_bus_message* call, void* userdata, MediaRequest request) {
    of(userdata).requests_.push_back(request);
    return sd_bus_reply_method_return(call, "");
  }

  template <MediaRequest request>
  static int ask(sd_bus_message* call, void* userdata, sd_bus_error* /*error*/) {
    return asked(call, userdata, request);
  }

  // The unit moves by whole tracks, so a step forward is the next track and a step back the last
  // one, as its fast-forward and rewind keys do.
  static int seek(sd_bus_message* call, void* userdata, sd_bus_error* /*error*/) {
    std::int64_t offset_us = 0;
    if (const int r = sd_bus_message_read(call, "x", &offset_us); r < 0) {
      return r;
    }
    if (offset_us == 0) {
      return sd_bus_reply_method_return(call, "");
    }
    return asked(call, userdata,
                 offset_us > 0 ? MediaRequest::seek_forward : MediaRequest::seek_back);
  }

  // The unit cannot be sent to a place in a track (CanSeek says so), and nothing is asked of it.
  static int ignore(sd_bus_message* call, void* /*userdata*/, sd_bus_error* /*error*/) {
    return sd_bus_reply_method_return(call, "");
  }

  // The unit plays what it holds, not what a desktop names.
  static int refuse_uri(sd_bus_message* /*call*/, void* /*userdata*/, sd_bus_error* error) {
    return sd_bus_error_set(error, SD_BUS_ERROR_NOT_SUPPORTED,
                            "Corvani plays only what the unit holds.");
  }

  static int text(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/,
                  const char* property, sd_bus_message* reply, void* userdata,
                  sd_bus_error* /*error*/) {
    const BusPlayer& player = of(userdata);
    if (std::strcmp(property, "Identity") == 0) {
      return sd_bus_message_append(reply, "s", player.identity_.c_str());
    }
    return sd_bus_message_append(reply, "s", playback_name(player.shown_.playback));
  }

  static int no_texts(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/,
                      const char* /*property*/, sd_bus_message* reply, void* /*userdata*/,
                      sd_bus_error* /*error*/) {
    return sd_bus_message_append(reply, "as", 0);
  }

  static int flag(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/,
                  const char* property, sd_bus_message* reply, void* userdata,
                  sd_bus_error* /*error*/) {
    const std::string_view name = property;
    bool value = false;
    if (name == "CanRaise" || name == "CanControl") {
      value = true;
    } else if (name == "CanGoNext" || name == "CanGoPrevious" || name == "CanPlay" ||
               name == "CanPause") {
      value = of(userdata).shown_.controllable;
    }
    return sd_bus_message_append(reply, "b", static_cast<int>(value));
  }

  static int number(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/,
                    const char* property, sd_bus_message* reply, void* userdata,
                    sd_bus_error* /*error*/) {
    const double value = std::string_view(property) == "Volume"
                             ? of(userdata).shown_.volume.value_or(0.0)
                             : 1.0;  // The unit plays at its one rate.
    return sd_bus_message_append(reply, "d", value);
  }

  static int position(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/,
                      const char* /*property*/, sd_bus_message* reply, void* userdata,
                      sd_bus_error* /*error*/) {
    const auto at = of(userdata).shown_.position.value_or(std::chrono::microseconds{0});
    return sd_bus_message_append(reply, "x", static_cast<std::int64_t>(at.count()));
  }

  static int metadata(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/,
                      const char* /*property*/, sd_bus_message* reply, void* userdata,
                      sd_bus_error* /*error*/) {
    const BusPlayer& player = of(userdata);
    const NowPlaying& now = player.shown_;
    const std::string track_id =
        now.title ? "/com/dwensile/corvani/track/" + std::to_string(player.track_number_)
                  : kNoTrack;
    int r = sd_bus_message_open_container(reply, 'a', "{sv}");
    if (r >= 0) {
      r = append_entry(reply, "mpris:trackid", "o", track_id.c_str());
    }
    if (r >= 0 && now.title) {
      r = append_entry(reply, "xesam:title", "s", now.title->c_str());
    }
    if (r >= 0 && now.artist) {
      r = append_entry(reply, "xesam:artist", "as", 1, now.artist->c_str());
    }
    if (r >= 0 && now.album) {
      r = append_entry(reply, "xesam:album", "s", now.album->c_str());
    }
    if (r >= 0 && now.length) {
      r = append_entry(reply, "mpris:length", "x", static_cast<std::int64_t>(now.length->count()));
    }
    if (r >= 0 && now.art_url) {
      r = append_entry(reply, "mpris:artUrl", "s", now.art_url->c_str());
    }
    if (r >= 0) {
      r = sd_bus_message_close_container(reply);
    }
    return r;
  }

  static constexpr auto kChanges = SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE;
  static constexpr auto kFixed = SD_BUS_VTABLE_PROPERTY_CONST;

  static constexpr sd_bus_vtable kRootTable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Raise", "", "", ask<MediaRequest::raise>, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("Quit", "", "", ignore, SD_BUS_VTABLE_UNPRIVILEGED),  // CanQuit says no.
      SD_BUS_PROPERTY("CanQuit", "b", flag, 0, kFixed),
      SD_BUS_PROPERTY("CanRaise", "b", flag, 0, kFixed),
      SD_BUS_PROPERTY("HasTrackList", "b", flag, 0, kFixed),
      SD_BUS_PROPERTY("Identity", "s", text, 0, kFixed),
      SD_BUS_PROPERTY("SupportedUriSchemes", "as", no_texts, 0, kFixed),
      SD_BUS_PROPERTY("SupportedMimeTypes", "as", no_texts, 0, kFixed),
      SD_BUS_VTABLE_END,
  };

  static constexpr sd_bus_vtable kPlayerTable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Next", "", "", ask<MediaRequest::next>, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("Previous", "", "", ask<MediaRequest::previous>, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("Pause", "", "", ask<MediaRequest::pause>, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("PlayPause", "", "", ask<MediaRequest::play_pause>, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("Stop", "", "", ask<MediaRequest::stop>, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("Play", "", "", ask<MediaRequest::play>, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("Seek", "x", "", seek, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("SetPosition", "ox", "", ignore, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("OpenUri", "s", "", refuse_uri, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_PROPERTY("PlaybackStatus", "s", text, 0, kChanges),
      SD_BUS_PROPERTY("Rate", "d", number, 0, kFixed),
      SD_BUS_PROPERTY("MinimumRate", "d", number, 0, kFixed),
      SD_BUS_PROPERTY("MaximumRate", "d", number, 0, kFixed),
      SD_BUS_PROPERTY("Metadata", "a{sv}", metadata, 0, kChanges),
      SD_BUS_PROPERTY("Volume", "d", number, 0, kChanges),
      SD_BUS_PROPERTY("Position", "x", position, 0, 0),
      SD_BUS_PROPERTY("CanGoNext", "b", flag, 0, kChanges),
      SD_BUS_PROPERTY("CanGoPrevious", "b", flag, 0, kChanges),
      SD_BUS_PROPERTY("CanPlay", "b", flag, 0, kChanges),
      SD_BUS_PROPERTY("CanPause", "b", flag, 0, kChanges),
      SD_BUS_PROPERTY("CanSeek", "b", flag, 0, kFixed),
      SD_BUS_PROPERTY("CanControl", "b", flag, 0, kFixed),
      SD_BUS_VTABLE_END,
  };

  const std::string identity_;
  const OnRequest on_request_;
  std::mutex mutex_;  // Guards everything below; the loop holds it while it serves the bus.
  sd_bus* bus_ = nullptr;
  int wake_ = -1;
  bool stopping_ = false;
  bool lost_ = false;  // The loop has ended, or is ending, as the bus went away.
  NowPlaying shown_;
  std::uint64_t track_number_ = 0;
  std::vector<MediaRequest> requests_;
  std::thread loop_;
};

}  // namespace

std::unique_ptr<MediaControls> make_media_controls(std::string_view identity,
                                                   MediaControls::OnRequest on_request) {
  return std::make_unique<BusPlayer>(std::string(identity), std::move(on_request));
}

}  // namespace corvani::os
