#include "app/media_keys.h"

#include <set>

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
  FakeHotkeys(std::set<MediaKey> missing, std::set<MediaKey> held, std::set<MediaKey>& claimed)
      : missing_(std::move(missing)), held_(std::move(held)), claimed_(claimed) {}

  std::expected<void, std::string> claim(MediaKey key) override {
    if (missing_.contains(key)) {
      return std::unexpected("the keyboard has no such key");
    }
    if (held_.contains(key)) {
      return std::unexpected("another program holds the key");
    }
    claimed_.insert(key);
    return {};
  }
  void release(MediaKey key) override { claimed_.erase(key); }

 private:
  std::set<MediaKey> missing_;
  std::set<MediaKey> held_;
  std::set<MediaKey>& claimed_;
};

class MediaKeysCommand : public testing::Test {
 protected:
  std::string turn(bool enabled, std::set<MediaKey> missing = {}, std::set<MediaKey> held = {}) {
    MediaKeys keys(std::make_unique<FakeHotkeys>(std::move(missing), std::move(held), claimed_));
    const auto answer = helix_media_keys(keys, enabled);
    return answer ? "null" : write_json(helix::command_error_value(answer.error()));
  }

  test::LogCapture log_;
  std::set<MediaKey> claimed_;
};

TEST_F(MediaKeysCommand, ClaimsEveryKeyThatTheSystemOffers) {
  EXPECT_EQ(turn(true), "null");
  EXPECT_EQ(claimed_.size(), 5U);
  EXPECT_THAT(log_.lines(), IsEmpty());

  EXPECT_EQ(turn(false), "null");
  EXPECT_THAT(claimed_, IsEmpty());
}

TEST_F(MediaKeysCommand, GoesWithoutTheKeysThatThisKeyboardLacks) {
  EXPECT_EQ(turn(true, {MediaKey::fast_forward, MediaKey::rewind}), "null");
  EXPECT_THAT(claimed_,
              ElementsAre(MediaKey::play_pause, MediaKey::track_next, MediaKey::track_previous));
  EXPECT_THAT(log_.lines(),
              ElementsAre("[corvani_lib::commands][INFO] MediaFastForward is not available here: "
                          "the keyboard has no such key",
                          "[corvani_lib::commands][INFO] MediaRewind is not available here: the "
                          "keyboard has no such key"));
}

TEST_F(MediaKeysCommand, APlayKeyHeldElsewhereLeavesNoKeyClaimed) {
  claimed_ = {MediaKey::track_next};  // From an earlier call.
  EXPECT_EQ(turn(true, {}, {MediaKey::play_pause}),
            R"({"code":"invalid","message":"The media keys could not be claimed. Another app may )"
            R"(be holding them."})");
  EXPECT_THAT(claimed_, IsEmpty());
  EXPECT_THAT(log_.lines(), ElementsAre("[corvani_lib::commands][WARN] Could not claim the media "
                                        "keys: another program holds the key"));
}

class MediaPresses : public testing::Test {
 protected:
  MediaPresses() { state_.put(session_.shared); }
  ~MediaPresses() override { runtime_.shutdown(); }

  helix::SessionShared& session() { return *session_.shared; }

  void connect() {
    ASSERT_TRUE(unit_.start());
    session().set_connected({.raw = JsonObject()}, {unit_.address(), unit_.port()});
  }

  bool woken() {
    return test::eventually([&] { return session().wake().take(); });
  }

  test::LogCapture log_;
  test::TempFolder folder_;
  sim::Unit unit_{{.greeting_port = 0}};
  helix::SessionTask session_ = helix::SessionShared::create({
      .store = helix::DeviceStore(folder_ / "device.json"),
      .listener = [](const helix::SessionSnapshot&) {},
  });
  commands::SharedState state_;
  Runtime runtime_;
};

TEST_F(MediaPresses, EachKeyPressesItsKeyOfTheUnit) {
  connect();
  for (const MediaKey key : {MediaKey::play_pause, MediaKey::track_next, MediaKey::track_previous,
                             MediaKey::fast_forward, MediaKey::rewind}) {
    on_media_shortcut(runtime_, state_, key);
    EXPECT_TRUE(woken());
  }
  ASSERT_TRUE(test::eventually([&] { return unit_.targets().size() == 5; }));
  EXPECT_THAT(unit_.targets(), ElementsAre("/Event?key=play", "/Event?key=next", "/Event?key=back",
                                           "/Event?key=next", "/Event?key=back"));
  EXPECT_THAT(log_.lines(), IsEmpty());
}

TEST_F(MediaPresses, APressWithoutAUnitIsLoggedAndWakesTheSession) {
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
  EXPECT_THAT(log_.lines(),
              ElementsAre(testing::StartsWith("[corvani_lib][WARN] next was not sent: ")));
}

}  // namespace
}  // namespace corvani::app
