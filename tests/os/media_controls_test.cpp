/*
 * Runs the media controls against a private D-Bus daemon and looks at them from the far side, as a
 * desktop would. OwnBus starts the daemon and puts its address in DBUS_SESSION_BUS_ADDRESS; the
 * controls and Desktop both find the bus through that variable, so it must be set before either
 * connects. What show() is given is read back through Desktop as properties and change signals,
 * and calls made by Desktop come back as MediaRequests, which the fixture gathers under a lock.
 * Results that may arrive late are polled for with test::eventually.
 */
#include "os/media_controls.h"

#include <csignal>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include "support/log_capture.h"
#include "support/tasks.h"
#include "support/temp_folder.h"

extern char** environ;

namespace corvani::os {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

constexpr const char* kName = "org.mpris.MediaPlayer2.corvani";
constexpr const char* kObject = "/org/mpris/MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";

// A session bus of the test's own, which it points the environment at.
class OwnBus {
 public:
  OwnBus() {
    // Until the daemon answers, nowhere: a test must never reach the desktop's own bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder_ / "none").string()).c_str(), 1);
    std::array<int, 2> out{};
    if (pipe(out.data()) != 0) {
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these actions out in the order they are added: its standard output becomes
    // the pipe's write end, from which the constructor reads the address.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // It cannot raise its limit of open files in a test's namespace, and says so.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string address = "--address=unix:path=" + (folder_ / "bus").string();
    std::vector<std::string> arguments = {"dbus-daemon", "--session", "--nofork", "--print-address",
                                          address};
    // These pointers lead into the strings of `arguments`, which must not change or go away before
    // the spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawnp(&daemon_, "dbus-daemon", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the write end closed, the read below ends if the daemon exits without a
    // word. Left open, it would block for good.
    close(out[1]);
    // The daemon says its address once it takes clients.
    std::string line;
    char byte = 0;
    // Reading stops at the newline, because the daemon keeps running with its end of the pipe open
    // and no end of file would come.
    while (read(out[0], &byte, 1) == 1 && byte != '\n') {
      line.push_back(byte);
    }
    close(out[0]);
    if (!line.empty()) {
      setenv("DBUS_SESSION_BUS_ADDRESS", line.c_str(), 1);
    }
  }

  ~OwnBus() { end(); }

  // The daemon goes away, as the desktop's does when its session ends.
  void end() {
    // A test may end the daemon itself before the destructor does so again. Setting the id to 0
    // makes the second call do nothing; without the check, kill would signal the test's whole
    // process group, which is what an id of 0 means to it.
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      // Waiting reaps the child, and means that the daemon has gone by the time end() returns.
      waitpid(daemon_, nullptr, 0);
      daemon_ = 0;
    }
  }

 private:
  // Holds the daemon's socket. The destructor's body runs before members are destroyed, so the
  // daemon has ended when the folder goes.
  test::TempFolder folder_;
  pid_t daemon_ = 0;
};

// The desktop's side: reads the player's properties, calls it and notes what it says has changed.
class Desktop {
 public:
  Desktop() {
    // Takes its address from the environment, so an OwnBus must be up first. On failure bus_ stays
    // null, which connected() reports.
    sd_bus_open_user(&bus_);
    // No sender is given, so signals from whichever player uses the object's path are noted. They
    // reach changed() only while the bus is being processed.
    sd_bus_match_signal(bus_, nullptr, nullptr, kObject, "org.freedesktop.DBus.Properties",
                        "PropertiesChanged", &Desktop::changed, this);
  }
  ~Desktop() { sd_bus_flush_close_unref(bus_); }

  bool connected() const { return bus_ != nullptr; }

  std::set<std::string> names() {
    sd_bus_message* reply = nullptr;
    sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                       "org.freedesktop.DBus", "ListNames", nullptr, &reply, "");
    std::set<std::string> names;
    sd_bus_message_enter_container(reply, 'a', "s");
    const char* name = nullptr;
    while (sd_bus_message_read(reply, "s", &name) > 0) {
      // The bus also lists its own name and a unique one such as ":1.0" for each connection; only
      // the players count here.
      if (std::string_view(name).starts_with("org.mpris.")) {
        // The set keeps a copy, since `name` points into the reply and is lost with it.
        names.insert(name);
      }
    }
    sd_bus_message_unref(reply);
    return names;
  }

  // A property as text: texts as they are, flags as "true" or "false", numbers in figures.
  std::string property(const char* interface, const char* name) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error{};  // As SD_BUS_ERROR_NULL, which clang takes for a C99 literal.
    if (sd_bus_call_method(bus_, kName, kObject, "org.freedesktop.DBus.Properties", "Get", &error,
                           &reply, "ss", interface, name) < 0) {
      // A failed read gives the error's name in place of the value, so a failed expectation shows
      // the reason. It is copied before the error is freed.
      std::string message = error.name;
      sd_bus_error_free(&error);
      return message;
    }
    const std::string text = variant_text(reply);
    sd_bus_message_unref(reply);
    return text;
  }

  std::map<std::string, std::string> metadata() {
    sd_bus_message* reply = nullptr;
    sd_bus_call_method(bus_, kName, kObject, "org.freedesktop.DBus.Properties", "Get", nullptr,
                       &reply, "ss", kPlayer, "Metadata");
    // The reply is a variant around an array of dictionary entries, and each layer has to be
    // entered in turn before a key can be read.
    sd_bus_message_enter_container(reply, 'v', "a{sv}");
    std::map<std::string, std::string> entries;
    sd_bus_message_enter_container(reply, 'a', "{sv}");
    while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
      const char* key = nullptr;
      sd_bus_message_read(reply, "s", &key);
      entries[key] = variant_text(reply);
      // An entry must be left before the next can be entered; variant_text has already read past
      // its value.
      sd_bus_message_exit_container(reply);
    }
    sd_bus_message_unref(reply);
    return entries;
  }

  // The error's name, or "" once the call has been answered.
  template <class... Arguments>
  std::string call(const char* interface, const char* method, const char* types = "",
                   Arguments... arguments) {
    sd_bus_error error{};  // As SD_BUS_ERROR_NULL, which clang takes for a C99 literal.
    // The arguments go through C varargs, where nothing converts them to what `types` says. "x"
    // needs a std::int64_t and "s" a const char*; a plain int for "x" would be read wrongly.
    const int r = sd_bus_call_method(bus_, kName, kObject, interface, method, &error, nullptr,
                                     types, arguments...);
    std::string name = r < 0 ? error.name : "";
    sd_bus_error_free(&error);
    return name;
  }

  // Every property named in a change signal so far.
  std::vector<std::string> changes() {
    // Handles what has already arrived and does not wait for more, so tests poll this method.
    // Signals that came in while a method call awaited its reply are queued and delivered here
    // too. changed() runs inside this loop, on the caller's thread, so changes_ needs no lock.
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
    // The list grows over the Desktop's whole life and is not cleared between calls: a test must
    // skip the names it has already checked.
    return changes_;
  }

 private:
  // Reads one variant of whatever type and leaves the message just past it, so that callers can go
  // on to the next entry. The signature is looked at first, because the type of the variable read
  // into must match it.
  static std::string variant_text(sd_bus_message* message) {
    char type = 0;
    const char* contents = nullptr;
    sd_bus_message_peek_type(message, &type, &contents);
    sd_bus_message_enter_container(message, 'v', contents);
    std::string text;
    const std::string_view signature = contents;
    if (signature == "s" || signature == "o") {
      const char* value = nullptr;
      sd_bus_message_read_basic(message, signature[0], &value);
      text = value;
    } else if (signature == "b") {
      // sd-bus stores a boolean as an int; a bool here would be too small for what it writes.
      int value = 0;
      sd_bus_message_read(message, "b", &value);
      text = value ? "true" : "false";
    } else if (signature == "x") {
      std::int64_t value = 0;
      sd_bus_message_read(message, "x", &value);
      text = std::to_string(value);
    } else if (signature == "d") {
      double value = 0;
      sd_bus_message_read(message, "d", &value);
      // Gives six decimals, so 0.25 reads "0.250000".
      text = std::to_string(value);
    } else if (signature == "as") {
      sd_bus_message_enter_container(message, 'a', "s");
      const char* value = nullptr;
      while (sd_bus_message_read(message, "s", &value) > 0) {
        // Joins the texts with commas: "A" and "B" give "A, B".
        text += text.empty() ? value : std::string(", ") + value;
      }
      sd_bus_message_exit_container(message);
    } else {
      // A type not handled above is stepped over, as a container cannot be left with unread
      // contents. Its signature stands in for the value: an unsigned 32-bit number gives "(u)".
      sd_bus_message_skip(message, contents);
      text = "(" + std::string(signature) + ")";
    }
    sd_bus_message_exit_container(message);
    return text;
  }

  // The signal carries an interface, a dictionary of changed values and a list of invalidated
  // names. Only the dictionary's keys are noted, so a property that is merely invalidated does not
  // show up in changes().
  static int changed(sd_bus_message* message, void* userdata, sd_bus_error* /*error*/) {
    auto& desktop = *static_cast<Desktop*>(userdata);
    const char* interface = nullptr;
    sd_bus_message_read(message, "s", &interface);
    sd_bus_message_enter_container(message, 'a', "{sv}");
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
      const char* key = nullptr;
      sd_bus_message_read(message, "s", &key);
      desktop.changes_.emplace_back(key);
      // The value has to be passed over before the entry can be left.
      sd_bus_message_skip(message, "v");
      sd_bus_message_exit_container(message);
    }
    return 0;
  }

  sd_bus* bus_ = nullptr;
  std::vector<std::string> changes_;
};

// The order of the members matters. The bus comes first, so the environment leads to it before the
// controls are made. The controls come last and are destroyed first, while the mutex and the list
// that their callback uses are still there.
class MediaControlsOnTheBus : public testing::Test {
 protected:
  std::vector<MediaRequest> requests() {
    // Desktop's calls block the test's thread until they are answered, so the controls work on
    // another one. The list is therefore copied under the lock.
    const std::scoped_lock lock(mutex_);
    return requests_;
  }

  OwnBus bus_;
  std::mutex mutex_;
  std::vector<MediaRequest> requests_;
  std::unique_ptr<MediaControls> controls_ = make_media_controls("Corvani", [this](MediaRequest r) {
    const std::scoped_lock lock(mutex_);
    requests_.push_back(r);
  });
};

TEST_F(MediaControlsOnTheBus, ShowWhatPlaysAndFollowIt) {
  // Shown before joining: the controls must keep this state and offer it once they are on the bus.
  controls_->show({.playback = Playback::paused, .controllable = true, .title = "Ropewalk"});
  ASSERT_TRUE(controls_->start());
  Desktop desktop;
  ASSERT_TRUE(desktop.connected());
  // Read with no polling: start() must return only once the name is held.
  EXPECT_THAT(desktop.names(), ElementsAre(kName));
  EXPECT_EQ(desktop.property("org.mpris.MediaPlayer2", "Identity"), "Corvani");
  EXPECT_EQ(desktop.property("org.mpris.MediaPlayer2", "CanRaise"), "true");
  EXPECT_EQ(desktop.property(kPlayer, "PlaybackStatus"), "Paused");
  EXPECT_EQ(desktop.property(kPlayer, "CanSeek"), "false");
  EXPECT_EQ(desktop.property(kPlayer, "CanPlay"), "true");
  // Artist, album, length and art were not given, so they have no entries at all rather than empty
  // ones.
  EXPECT_THAT(desktop.metadata(), UnorderedElementsAre(Pair("mpris:trackid", testing::_),
                                                       Pair("xesam:title", "Ropewalk")));
  const std::string first_track = desktop.metadata()["mpris:trackid"];

  NowPlaying salt_roads{.playback = Playback::playing,
                        .controllable = true,
                        .title = "Salt Roads",
                        .artist = "The Tidewater",
                        .album = "Harbour Lights",
                        .length = 185s,
                        .position = 12s,
                        .art_url = "http://10.0.0.5/art?id=7",
                        .volume = 0.25};
  controls_->show(salt_roads);
  // Three properties differ from what was shown before. The Can... flags stay as they were, since
  // both states are controllable, and the position is not announced.
  ASSERT_TRUE(test::eventually([&] { return desktop.changes().size() == 3; }));
  EXPECT_THAT(desktop.changes(), UnorderedElementsAre("PlaybackStatus", "Metadata", "Volume"));
  EXPECT_EQ(desktop.property(kPlayer, "PlaybackStatus"), "Playing");
  // MPRIS counts in microseconds: 12 s reads 12000000, and the length of 185 s reads 185000000
  // below.
  EXPECT_EQ(desktop.property(kPlayer, "Position"), "12000000");
  const auto metadata = desktop.metadata();
  EXPECT_THAT(
      metadata,
      UnorderedElementsAre(Pair("mpris:trackid", testing::Ne(first_track)),
                           Pair("xesam:title", "Salt Roads"), Pair("xesam:artist", "The Tidewater"),
                           Pair("xesam:album", "Harbour Lights"), Pair("mpris:length", "185000000"),
                           Pair("mpris:artUrl", "http://10.0.0.5/art?id=7")));

  // Only the clock moved: the desktop reads the position when it wants it.
  salt_roads.position = 13s;
  controls_->show(salt_roads);
  // Nothing to play to: the controls say so, and show nothing.
  controls_->show({});
  // The 3 names from before and 7 for the empty state make 10. An announcement for the move to 13
  // s would add a name and fail the comparison below.
  ASSERT_TRUE(test::eventually([&] { return desktop.changes().size() == 10; }));
  const auto changes = desktop.changes();
  EXPECT_THAT(std::vector(changes.begin() + 3, changes.end()),
              UnorderedElementsAre("PlaybackStatus", "Metadata", "Volume", "CanGoNext",
                                   "CanGoPrevious", "CanPlay", "CanPause"));
  EXPECT_EQ(desktop.property(kPlayer, "CanPlay"), "false");
  EXPECT_THAT(desktop.metadata(),
              ElementsAre(Pair("mpris:trackid", "/org/mpris/MediaPlayer2/TrackList/NoTrack")));

  controls_->stop();
  EXPECT_TRUE(test::eventually([&] { return desktop.names().empty(); }));
}

TEST_F(MediaControlsOnTheBus, HandOnWhatTheDesktopAsks) {
  // Nothing has been shown yet, and requests are handed on all the same.
  ASSERT_TRUE(controls_->start());
  Desktop desktop;
  for (const char* method : {"PlayPause", "Play", "Pause", "Stop", "Next", "Previous"}) {
    EXPECT_EQ(desktop.call(kPlayer, method), "") << method;
  }
  EXPECT_EQ(desktop.call("org.mpris.MediaPlayer2", "Raise"), "");
  // A step within the track moves by a whole one, as the unit's own keys do; no step, nowhere.
  for (const std::int64_t offset : {10'000'000, -10'000'000, 0}) {
    EXPECT_EQ(desktop.call(kPlayer, "Seek", "x", offset), "");
  }
  // The unit cannot be sent to a place in a track, nor be given something to play.
  EXPECT_EQ(desktop.call(kPlayer, "SetPosition", "ox", "/org/mpris/MediaPlayer2/TrackList/NoTrack",
                         std::int64_t{0}),
            "");
  EXPECT_EQ(desktop.call(kPlayer, "OpenUri", "s", "file:///music/song.flac"),
            "org.freedesktop.DBus.Error.NotSupported");
  // Six player methods, Raise and two seeks make 9. The zero offset, SetPosition and OpenUri add
  // no request, the first two of them without an error.
  EXPECT_TRUE(test::eventually([&] { return requests().size() == 9; }));
  EXPECT_THAT(requests(), ElementsAre(MediaRequest::play_pause, MediaRequest::play,
                                      MediaRequest::pause, MediaRequest::stop, MediaRequest::next,
                                      MediaRequest::previous, MediaRequest::raise,
                                      MediaRequest::seek_forward, MediaRequest::seek_back));
}

TEST_F(MediaControlsOnTheBus, ASecondCopyTakesANameOfItsOwn) {
  ASSERT_TRUE(controls_->start());
  // Made in the same process, it finds the plain name taken and adds ".instance" and the process
  // id to it.
  const auto second = make_media_controls("Corvani", [](MediaRequest) {});
  ASSERT_TRUE(second->start());
  Desktop desktop;
  EXPECT_THAT(desktop.names(), UnorderedElementsAre(kName, std::string(kName) + ".instance" +
                                                               std::to_string(getpid())));
  // Leaving and joining again, as the page turns the keys off and on.
  controls_->stop();
  // The plain name is free again after stop(), and the second copy still has its own, so two names
  // remain.
  ASSERT_TRUE(controls_->start());
  EXPECT_EQ(desktop.names().size(), 2U);
}

TEST_F(MediaControlsOnTheBus, AfterTheBusHasGoneJoinTheNextOneAfresh) {
  const test::LogCapture log;
  ASSERT_TRUE(controls_->start());
  // Only the daemon goes; the controls are not told to stop and must notice the loss themselves.
  bus_.end();
  ASSERT_TRUE(test::eventually([&] { return !log.lines().empty(); }));
  EXPECT_THAT(log.lines(), ElementsAre(testing::StartsWith(
                               "[corvani_lib][WARN] Left the desktop's media controls, as the "
                               "session bus went away: ")));

  // Points the environment at a second daemon. start() has to look the address up afresh and work
  // without a stop() in between.
  const OwnBus next;
  ASSERT_TRUE(controls_->start());
  Desktop desktop;
  EXPECT_THAT(desktop.names(), ElementsAre(kName));
  EXPECT_EQ(desktop.call(kPlayer, "Next"), "");
  EXPECT_TRUE(test::eventually([&] { return requests() == std::vector{MediaRequest::next}; }));
  // Leaves while `next` still runs, so that the controls do not lose a second bus.
  controls_->stop();
  EXPECT_TRUE(test::eventually([&] { return desktop.names().empty(); }));
}

TEST(MediaControls, WithoutASessionBusCannotBeJoined) {
  const test::TempFolder nowhere;
  // The folder exists but holds no socket, so connecting fails. No fixture is used, as this test
  // needs no daemon.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (nowhere / "bus").string()).c_str(), 1);
  const auto controls = make_media_controls("Corvani", [](MediaRequest) {});
  const auto joined = controls->start();
  ASSERT_FALSE(joined);
  EXPECT_THAT(joined.error(), testing::StartsWith("there is no session bus: "));
}

}  // namespace
}  // namespace corvani::os
