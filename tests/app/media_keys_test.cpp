/*
 * Drives the media keys from both ends, with fakes for the system and a simulated unit. The first
 * cases turn the keys on and off through helix_media_keys and read what was claimed, joined and
 * logged. The next check, without any unit, how requests become key presses and how a session
 * snapshot becomes what the desktop shows. The last send presses through a session and read the
 * targets that reached the simulated unit. As those presses finish in the background, these cases
 * wait for a result before they compare it.
 */
#include "app/media_keys.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "helix/session/shared.h"
#include "sim/sim.h"
#include "support/log_capture.h"
#include "support/tasks.h"
#include "support/temp_folder.h"

namespace corvani::app {
namespace {

using os::MediaKey;
using testing::ElementsAre;
using testing::IsEmpty;

// The system's shortcuts, as far as the media keys go.
class FakeHotkeys : public os::Hotkeys {
 public:
  // The sets of missing and held keys belong to this fake, but the claimed keys go into the
  // caller's set. The test can thus still read them when the fake is gone.
  FakeHotkeys(std::set<MediaKey> missing, std::set<MediaKey> held, std::set<MediaKey>& claimed)
      : missing_(std::move(missing)), held_(std::move(held)), claimed_(claimed) {}

  std::expected<void, std::string> claim(MediaKey key) override {
    // A key in both sets counts as missing, since this check comes first. Either refusal returns
    // before the claimed set is touched.
    if (missing_.contains(key)) {
      return std::unexpected("the keyboard has no such key");
    }
    if (held_.contains(key)) {
      return std::unexpected("another program holds the key");
    }
    claimed_.insert(key);
    return {};
  }
  // Erasing a key that is not in the set does nothing, so releasing one that was never claimed is
  // harmless here.
  void release(MediaKey key) override { claimed_.erase(key); }

 private:
  std::set<MediaKey> missing_;
  std::set<MediaKey> held_;
  std::set<MediaKey>& claimed_;
};

// The desktop's media controls: joined, or refused with `refusal`.
class FakeControls : public os::MediaControls {
 public:
  // The flag is the caller's, as with the claimed keys, and outlives the fake.
  FakeControls(std::optional<std::string> refusal, bool& joined)
      : refusal_(std::move(refusal)), joined_(joined) {}

  std::expected<void, std::string> start() override {
    // A refusal leaves the flag as it was, so a test that sees it false knows that no join went
    // through.
    if (refusal_) {
      return std::unexpected(*refusal_);
    }
    joined_ = true;
    return {};
  }
  void stop() override { joined_ = false; }
  void show(const os::NowPlaying& /*now*/) override {}

 private:
  std::optional<std::string> refusal_;
  bool& joined_;
};

class MediaKeysCommand : public testing::Test {
 protected:
  // The MediaKeys lives only for this call, and the answer is taken before it goes. What it
  // claimed stays in claimed_, so a second call acts on the first one's claims through a new
  // object, as after a restart of the keys' owner. Without controls given, the hotkeys alone
  // decide the answer.
  std::string turn(bool enabled, std::set<MediaKey> missing = {}, std::set<MediaKey> held = {}) {
    MediaKeys keys(std::make_unique<FakeHotkeys>(std::move(missing), std::move(held), claimed_));
    return answer_of(keys, enabled);
  }

  // On a system whose desktop has media controls.
  std::string turn_with_controls(bool enabled, std::optional<std::string> refusal = {},
                                 std::set<MediaKey> held = {}) {
    MediaKeys keys(std::make_unique<FakeHotkeys>(std::set<MediaKey>{}, std::move(held), claimed_),
                   std::make_unique<FakeControls>(std::move(refusal), joined_));
    return answer_of(keys, enabled);
  }

  // Success has no value to show and becomes the text "null"; a failure becomes the JSON of its
  // error. Both kinds can then be compared as strings.
  static std::string answer_of(MediaKeys& keys, bool enabled) {
    const auto answer = helix_media_keys(keys, enabled);
    return answer ? "null" : write_json(helix::command_error_value(answer.error()));
  }

  test::LogCapture log_;
  // Shared by reference with every FakeHotkeys of a test. Tests also fill it by hand to stand for
  // keys claimed before.
  std::set<MediaKey> claimed_;
  bool joined_ = false;
};

// The answer is the same text whether a key or the controls were refused. The actual reason goes
// to the log only, which is why the failing cases check both.
constexpr std::string_view kNotClaimed =
    R"({"code":"invalid","message":"The media keys could not be claimed. Another app may )"
    R"(be holding them."})";

TEST_F(MediaKeysCommand, ClaimsEveryKeyThatTheSystemOffers) {
  EXPECT_EQ(turn(true), "null");
  EXPECT_EQ(claimed_.size(), 5U);
  EXPECT_THAT(log_.lines(), IsEmpty());

  // The keys are released by a MediaKeys that did not claim them itself, so turning off must not
  // depend on what the object remembers.
  EXPECT_EQ(turn(false), "null");
  EXPECT_THAT(claimed_, IsEmpty());
}

TEST_F(MediaKeysCommand, GoesWithoutTheKeysThatThisKeyboardLacks) {
  EXPECT_EQ(turn(true, {MediaKey::fast_forward, MediaKey::rewind}), "null");
  // A std::set iterates in the order of the enumerators' values, so this says which keys were
  // claimed but not in which order.
  EXPECT_THAT(claimed_,
              ElementsAre(MediaKey::play_pause, MediaKey::track_next, MediaKey::track_previous));
  // A key that the keyboard lacks costs one line at INFO and leaves the answer a success.
  EXPECT_THAT(log_.lines(),
              ElementsAre("[corvani_lib::commands][INFO] MediaFastForward is not available here: "
                          "the keyboard has no such key",
                          "[corvani_lib::commands][INFO] MediaRewind is not available here: the "
                          "keyboard has no such key"));
}

TEST_F(MediaKeysCommand, APlayKeyHeldElsewhereLeavesNoKeyClaimed) {
  claimed_ = {MediaKey::track_next};  // From an earlier call.
  EXPECT_EQ(turn(true, {}, {MediaKey::play_pause}), kNotClaimed);
  // The key from before is gone as well: a failure gives up earlier claims, not only those of the
  // failed call.
  EXPECT_THAT(claimed_, IsEmpty());
  EXPECT_THAT(log_.lines(), ElementsAre("[corvani_lib::commands][WARN] Could not claim the media "
                                        "keys: another program holds the key"));
}

// A desktop that holds the keys hands them to its media controls, which are then what counts.
TEST_F(MediaKeysCommand, WithTheDesktopsControlsKeysHeldElsewhereStillWork) {
  // The same held play key is a failure without controls. Here it is only noted, and the three
  // keys that are free are still claimed.
  const std::set<MediaKey> held{MediaKey::play_pause, MediaKey::track_next};
  EXPECT_EQ(turn_with_controls(true, {}, held), "null");
  EXPECT_TRUE(joined_);
  EXPECT_THAT(claimed_,
              ElementsAre(MediaKey::track_previous, MediaKey::fast_forward, MediaKey::rewind));
  EXPECT_THAT(log_.lines(),
              ElementsAre("[corvani_lib::commands][INFO] MediaPlayPause is not available here: "
                          "another program holds the key",
                          "[corvani_lib::commands][INFO] MediaTrackNext is not available here: "
                          "another program holds the key"));

  // The log is read before this call, so the lines above belong to turning on alone.
  EXPECT_EQ(turn_with_controls(false), "null");
  EXPECT_FALSE(joined_);
  EXPECT_THAT(claimed_, IsEmpty());
}

TEST_F(MediaKeysCommand, ControlsThatCannotBeJoinedLeaveNoKeyClaimed) {
  claimed_ = {MediaKey::play_pause};  // From an earlier call.
  // No hotkey is missing or held in this case, so the refusal of the controls is enough to fail
  // the call and to release the key claimed earlier.
  EXPECT_EQ(turn_with_controls(true, "there is no session bus: No such file or directory"),
            kNotClaimed);
  EXPECT_FALSE(joined_);
  EXPECT_THAT(claimed_, IsEmpty());
  EXPECT_THAT(log_.lines(),
              ElementsAre("[corvani_lib::commands][WARN] Could not claim the media "
                          "keys: there is no session bus: No such file or directory"));
}

// The unit has one key that toggles between playing and stopped, so play_stop is right only when
// it changes the state in the wanted direction. A Play therefore gives an action while stopped and
// none while playing, and Pause and Stop the reverse. Play-or-pause presses in both states, and
// the seek requests skip whole tracks.
TEST(MediaRequests, AskTheUnitOnlyForWhatItDoesNotDoYet) {
  using os::MediaRequest;
  constexpr auto play_stop = MediaAction::play_stop;
  struct Case {
    MediaRequest request;
    std::optional<MediaAction> when_stopped;
    std::optional<MediaAction> when_playing;
  };
  for (const auto& [request, when_stopped, when_playing] : std::vector<Case>{
           {MediaRequest::play_pause, play_stop, play_stop},
           {MediaRequest::play, play_stop, std::nullopt},
           {MediaRequest::pause, std::nullopt, play_stop},
           {MediaRequest::stop, std::nullopt, play_stop},
           {MediaRequest::next, MediaAction::next, MediaAction::next},
           {MediaRequest::seek_forward, MediaAction::next, MediaAction::next},
           {MediaRequest::previous, MediaAction::back, MediaAction::back},
           {MediaRequest::seek_back, MediaAction::back, MediaAction::back},
           {MediaRequest::raise, std::nullopt, std::nullopt},
       }) {
    // The request is printed as its number, to tell the rows of the table apart when one fails.
    EXPECT_EQ(media_action_for(request, false), when_stopped) << std::to_underlying(request);
    EXPECT_EQ(media_action_for(request, true), when_playing) << std::to_underlying(request);
  }
}

// One AskedPlayback goes through the whole test, so each expectation rests on the calls before it
// and the steps cannot be reordered. The flag passed to action_for is the state that the caller
// read, which may be older than what seen last reported.
TEST(MediaRequests, PlayAndPauseCountAPressOnItsWayAsDone) {
  using os::MediaRequest;
  using namespace std::chrono_literals;
  constexpr auto play_stop = MediaAction::play_stop;
  // The clock's epoch serves as the start. The times are handed in, so the test covers long waits
  // without sleeping.
  const AskedPlayback::Clock::time_point start;
  AskedPlayback asked;
  // Two quick Plays press once; the unit's state before the first press changes nothing.
  EXPECT_EQ(asked.action_for(MediaRequest::play, false, start), play_stop);
  EXPECT_EQ(asked.action_for(MediaRequest::play, false, start + 100ms), std::nullopt);
  asked.seen(false);
  EXPECT_EQ(asked.action_for(MediaRequest::play, false, start + 200ms), std::nullopt);
  // The unit shows that it plays: a Pause presses once, and a Pause meanwhile is not pressed.
  asked.seen(true);
  EXPECT_EQ(asked.action_for(MediaRequest::pause, true, start + 1s), play_stop);
  EXPECT_EQ(asked.action_for(MediaRequest::stop, true, start + 1100ms), std::nullopt);
  // Play then Play-or-pause press twice, as the unit is to stop again, and a Play after that once.
  asked.seen(false);
  // The expected state runs ahead of the flag, which stays false throughout. Play makes it
  // playing, Play-or-pause at 2100 ms makes it stopped, the Pause at 2200 ms finds that already
  // done, and the Play at 2300 ms makes it playing again. Only the Pause gives no action.
  EXPECT_EQ(asked.action_for(MediaRequest::play, false, start + 2s), play_stop);
  EXPECT_EQ(asked.action_for(MediaRequest::play_pause, false, start + 2100ms), play_stop);
  EXPECT_EQ(asked.action_for(MediaRequest::pause, false, start + 2200ms), std::nullopt);
  EXPECT_EQ(asked.action_for(MediaRequest::play, false, start + 2300ms), play_stop);
  // A press that the unit never shows is made again once the bound has passed.
  const auto later = start + 2300ms + AskedPlayback::kAwaitedFor;
  // The bound runs from the last press, at 2300 ms, and its end is exclusive: one millisecond
  // earlier the press still counts as on its way, and at exactly kAwaitedFor it no longer does.
  EXPECT_EQ(asked.action_for(MediaRequest::play, false, later - 1ms), std::nullopt);
  EXPECT_EQ(asked.action_for(MediaRequest::play, false, later), play_stop);
  // A session that shows no unit awaits nothing.
  asked.seen(std::nullopt);
  // Only 1 ms has passed since the last press, so it is the report of no unit, not the bound, that
  // lets this one through.
  EXPECT_EQ(asked.action_for(MediaRequest::play, false, later + 1ms), play_stop);
  // A Play that read the unit's state before the session showed the first Play presses nothing,
  // also past the bound; once the unit has stopped since, a Play presses again.
  asked.seen(true);
  EXPECT_EQ(asked.action_for(MediaRequest::play, false, later + 2ms), std::nullopt);
  // This is kAwaitedFor plus 1 ms after the last press, so nothing is awaited any more. What holds
  // the press back is that seen last said playing, against the older false that the caller passes.
  EXPECT_EQ(asked.action_for(MediaRequest::play, false, later + 2ms + AskedPlayback::kAwaitedFor),
            std::nullopt);
  asked.seen(false);
  EXPECT_EQ(asked.action_for(MediaRequest::play, false, later + 3ms + AskedPlayback::kAwaitedFor),
            play_stop);
}

TEST(NowPlaying, ShowsWhatTheUnitPlaysWhileItTakesThePresses) {
  using namespace std::chrono_literals;
  const helix::DeviceAddr unit{"10.0.0.5", 8080};
  // Seconds and percent on the unit's side become durations and a fraction: 12.5 becomes 12500 ms,
  // 185.0 becomes 185 s and a volume of 40 becomes 0.4. The art path is joined to the unit's
  // address and port, with its query kept as it is.
  const helix::UnitStatus album{.family = helix::DeviceFamily::b_series,
                                .playing = true,
                                .volume = 40,
                                .artist = "The Tidewater",
                                .album = "Harbour Lights",
                                .track = "Salt Roads",
                                .art_path = "/b2cgi.fcgi?getAlbumArt&id=1000001",
                                .position = 12.5,
                                .length = 185.0};
  const os::NowPlaying shown =
      now_playing_of({.phase = helix::SessionPhase::connected, .device = unit, .status = album});
  // The whole struct is compared, so a field that is filled unexpectedly fails the test too.
  EXPECT_EQ(shown,
            (os::NowPlaying{.playback = os::Playback::playing,
                            .controllable = true,
                            .title = "Salt Roads",
                            .artist = "The Tidewater",
                            .album = "Harbour Lights",
                            .length = 185s,
                            .position = 12500ms,
                            .art_url = "http://10.0.0.5:8080/b2cgi.fcgi?getAlbumArt&id=1000001",
                            .volume = 0.4}));

  // A station on a Helix unit: its name, and its logo from the web; a path with a blank escaped.
  const helix::UnitStatus radio{.art_web = "https://logos.example/fm.png", .station = "Harbour FM"};
  const auto on_radio =
      now_playing_of({.phase = helix::SessionPhase::connected, .device = unit, .status = radio});
  // The status does not say that it plays, and reads as paused.
  EXPECT_EQ(on_radio.playback, os::Playback::paused);
  // With no track named, the station's name takes the place of the title.
  EXPECT_EQ(on_radio.title, "Harbour FM");
  EXPECT_EQ(on_radio.art_url, "https://logos.example/fm.png");
  // Port 80 is the default for http and is left out of the address, unlike 8080 above. The blank
  // in the path becomes %20.
  const helix::UnitStatus card{.track = "Ropewalk", .art_path = "/art/Salt Roads.jpg"};
  EXPECT_EQ(now_playing_of({.phase = helix::SessionPhase::connected,
                            .device = helix::DeviceAddr{"10.0.0.5", 80},
                            .status = card})
                .art_url,
            "http://10.0.0.5/art/Salt%20Roads.jpg");

  // A lost unit that is looked for again still takes the presses; otherwise there is nothing.
  EXPECT_EQ(
      now_playing_of({.phase = helix::SessionPhase::reconnecting, .device = unit, .status = album}),
      shown);
  // The status is full but no device is given while searching, and the result is still entirely
  // blank.
  EXPECT_EQ(now_playing_of({.phase = helix::SessionPhase::searching, .status = album}),
            os::NowPlaying{});
  // A connected unit with nothing to tell is still controllable, which sets it apart from having
  // no unit.
  EXPECT_EQ(
      now_playing_of(
          {.phase = helix::SessionPhase::connected, .device = unit, .status = helix::UnitStatus{}}),
      (os::NowPlaying{.controllable = true}));
}

class MediaPresses : public testing::Test {
 protected:
  // The handlers under test are given state_ and look up there both the session and the keys, so
  // both must be put in before any press.
  MediaPresses() {
    state_.put(session_.shared);
    state_.put(keys_);
  }
  // Shuts the runtime down while all members still stand, since the presses that run on it use the
  // state, the session, the unit and the log.
  ~MediaPresses() override { runtime_.shutdown(); }

  helix::SessionShared& session() { return *session_.shared; }

  // Tells the session directly that the unit is connected, with a status that does not claim to
  // play. A failed ASSERT leaves only this function, not the test that called it.
  void connect() {
    ASSERT_TRUE(unit_.start());
    session().set_connected({.raw = JsonObject()}, {unit_.address(), unit_.port()});
  }

  // The wake comes from work on the runtime, so it is waited for rather than read once.
  bool woken() {
    return test::eventually([&] { return session().wake().take(); });
  }

  test::LogCapture log_;
  test::TempFolder folder_;
  sim::Unit unit_{{.greeting_port = 0}};
  // No hotkeys are given, because the tests call the handlers themselves. This has to stand before
  // session_, whose initialiser copies the pointer.
  const std::shared_ptr<MediaKeys> keys_ = std::make_shared<MediaKeys>(nullptr);
  helix::SessionTask session_ = helix::SessionShared::create({
      .store = helix::DeviceStore(folder_ / "device.json"),
      .listener = [keys = keys_](const helix::SessionSnapshot& now) { keys->show(now); },
  });
  commands::SharedState state_;
  // Declared last, so it is destroyed before everything that its work may use.
  Runtime runtime_;
};

TEST_F(MediaPresses, EachKeyPressesItsKeyOfTheUnit) {
  connect();
  for (const MediaKey key : {MediaKey::play_pause, MediaKey::track_next, MediaKey::track_previous,
                             MediaKey::fast_forward, MediaKey::rewind}) {
    on_media_shortcut(runtime_, state_, key);
    // Waiting after each press keeps the presses apart, as the targets are compared in order
    // below.
    EXPECT_TRUE(woken());
  }
  // The count is awaited first; comparing at once could find a press still under way.
  ASSERT_TRUE(test::eventually([&] { return unit_.targets().size() == 5; }));
  EXPECT_THAT(unit_.targets(), ElementsAre("/Event?key=play", "/Event?key=next", "/Event?key=back",
                                           "/Event?key=next", "/Event?key=back"));
  EXPECT_THAT(log_.lines(), IsEmpty());
}

TEST_F(MediaPresses, TheDesktopsRequestsPressTheUnitsKeys) {
  connect();
  for (const os::MediaRequest request :
       {os::MediaRequest::play_pause, os::MediaRequest::seek_forward, os::MediaRequest::previous}) {
    on_media_request(runtime_, state_, request);
    EXPECT_TRUE(woken());
  }
  ASSERT_TRUE(test::eventually([&] { return unit_.targets().size() == 3; }));
  EXPECT_THAT(unit_.targets(),
              ElementsAre("/Event?key=play", "/Event?key=next", "/Event?key=back"));
}

// The first Play is awaited, yet the session still shows the unit as stopped. A second Play must
// count on the first, because pressing the toggle again would stop the music.
TEST_F(MediaPresses, ASecondPlayBeforeTheUnitShowsTheFirstPressesNothing) {
  connect();
  on_media_request(runtime_, state_, os::MediaRequest::play);
  ASSERT_TRUE(woken());
  on_media_request(runtime_, state_, os::MediaRequest::play);
  // A press that is not made leaves nothing to wait for. This Next serves as a marker: once it has
  // arrived, the targets can be checked for a second play.
  on_media_request(runtime_, state_, os::MediaRequest::next);
  ASSERT_TRUE(test::eventually([&] {
    const auto targets = unit_.targets();
    return std::ranges::find(targets, "/Event?key=next") != targets.end();
  }));
  EXPECT_THAT(unit_.targets(), ElementsAre("/Event?key=play", "/Event?key=next"));

  // Once the session shows the unit playing, a Pause presses again.
  session().set_connected({.playing = true, .raw = JsonObject()}, {unit_.address(), unit_.port()});
  // Pause is sent as the same key as Play, so a third target that ends in play is the expected
  // sign of it.
  on_media_request(runtime_, state_, os::MediaRequest::pause);
  ASSERT_TRUE(test::eventually([&] { return unit_.targets().size() == 3; }));
  EXPECT_EQ(unit_.targets().back(), "/Event?key=play");
}

TEST_F(MediaPresses, APressWithoutAUnitIsLoggedAndWakesTheSession) {
  // Without connect the session has no unit. The press is lost and only logged, but the session is
  // woken all the same.
  send_media_action(runtime_, state_, MediaAction::play_stop);
  EXPECT_TRUE(woken());
  ASSERT_TRUE(test::eventually([&] { return !log_.lines().empty(); }));
  EXPECT_THAT(log_.lines(),
              ElementsAre("[corvani_lib][WARN] play was not sent: Not connected to a Vevidoz."));
}

TEST_F(MediaPresses, APressThatTheUnitRefusesIsLogged) {
  connect();
  unit_.add_fault(sim::Fault::status(503));
  send_media_action(runtime_, state_, MediaAction::next);
  EXPECT_TRUE(woken());
  ASSERT_TRUE(test::eventually([&] { return !log_.lines().empty(); }));
  // Only the start is compared, which leaves the wording of the reason open.
  EXPECT_THAT(log_.lines(),
              ElementsAre(testing::StartsWith("[corvani_lib][WARN] next was not sent: ")));
}

}  // namespace
}  // namespace corvani::app
