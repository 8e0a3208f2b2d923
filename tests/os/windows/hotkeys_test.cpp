/*
 * Checks the claiming of media keys by sending real key presses through Windows and collecting
 * what the Hotkeys report. The reports come on another thread, so Presses gathers them under a
 * lock and tests wait for a count.
 */
#include "os/hotkeys.h"

#include <windows.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <gmock/gmock.h>

namespace corvani {
namespace {

using namespace std::chrono_literals;
using os::MediaKey;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto kLongestWait = 5s;
// How long a press that should not arrive is given to arrive all the same.
constexpr auto kQuietTime = 300ms;

// The presses that a `Hotkeys` reports, from its own thread.
class Presses {
 public:
  os::Hotkeys::OnPress recorder() {
    // The callback keeps a pointer to this object, so a Presses must outlive the Hotkeys it
    // records; the tests declare it first for that reason.
    return [this](MediaKey key) {
      const std::scoped_lock lock(mutex_);
      keys_.push_back(key);
      arrived_.notify_all();
    };
  }

  std::vector<MediaKey> wait_for(std::size_t count,
                                 std::chrono::milliseconds longest = kLongestWait) {
    std::unique_lock lock(mutex_);
    // Returns at once if enough presses are already in. When time runs out, the list is returned
    // as it stands, so the caller's comparison shows what did arrive.
    arrived_.wait_for(lock, longest, [&] { return keys_.size() >= count; });
    return keys_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<MediaKey> keys_;
};

// As the keyboard would: the key goes down and comes up again.
void press(WORD key_code) {
  std::array<INPUT, 2> input{};
  for (INPUT& event : input) {
    event.type = INPUT_KEYBOARD;
    event.ki.wVk = key_code;
  }
  // The first event keeps its zeroed flags, which mean key down; only the second is marked as key
  // up.
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(input.size(), input.data(), sizeof(INPUT)), input.size());
}

TEST(Hotkeys, DeliverEachPressOfAClaimedKey) {
  Presses presses;
  const auto hotkeys = os::make_hotkeys(presses.recorder());
  for (const MediaKey key :
       {MediaKey::play_pause, MediaKey::track_next, MediaKey::track_previous}) {
    ASSERT_TRUE(hotkeys->claim(key)) << "key " << static_cast<int>(key);
  }
  ASSERT_TRUE(hotkeys->claim(MediaKey::play_pause)) << "a second claim of our own key";

  press(VK_MEDIA_PLAY_PAUSE);
  press(VK_MEDIA_NEXT_TRACK);
  press(VK_MEDIA_PREV_TRACK);
  press(VK_MEDIA_PLAY_PAUSE);

  // Four presses must give four reports: the second claim of play_pause above must not deliver it
  // twice.
  EXPECT_THAT(presses.wait_for(4), ElementsAre(MediaKey::play_pause, MediaKey::track_next,
                                               MediaKey::track_previous, MediaKey::play_pause));
}

TEST(Hotkeys, DeliverNothingOfAKeyOnceReleased) {
  Presses presses;
  const auto hotkeys = os::make_hotkeys(presses.recorder());
  ASSERT_TRUE(hotkeys->claim(MediaKey::play_pause));
  ASSERT_TRUE(hotkeys->claim(MediaKey::track_next));

  hotkeys->release(MediaKey::play_pause);
  hotkeys->release(MediaKey::track_previous);  // Never claimed.
  press(VK_MEDIA_PLAY_PAUSE);
  press(VK_MEDIA_NEXT_TRACK);

  // Waits for 2 where 1 is expected, so the whole quiet time passes unless a wrong press arrives.
  EXPECT_THAT(presses.wait_for(2, kQuietTime), ElementsAre(MediaKey::track_next));
}

TEST(Hotkeys, RefuseAKeyThatAnotherProgramHolds) {
  Presses theirs;
  Presses ours;
  // Two Hotkeys in one process stand in for two programs, as a claim by one already shuts out the
  // other.
  auto holder = os::make_hotkeys(theirs.recorder());
  const auto hotkeys = os::make_hotkeys(ours.recorder());
  ASSERT_TRUE(holder->claim(MediaKey::play_pause));

  const auto refused = hotkeys->claim(MediaKey::play_pause);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "another program holds the key");
  press(VK_MEDIA_PLAY_PAUSE);
  EXPECT_THAT(theirs.wait_for(1), ElementsAre(MediaKey::play_pause));
  // Asked only after the holder has its press, so the press has surely been handled by then.
  EXPECT_THAT(ours.wait_for(1, kQuietTime), IsEmpty());

  // The same claim that was refused above must now succeed.
  holder.reset();  // Gives its keys back.
  EXPECT_TRUE(hotkeys->claim(MediaKey::play_pause));
}

TEST(Hotkeys, HaveNoFastForwardOrRewind) {
  Presses presses;
  const auto hotkeys = os::make_hotkeys(presses.recorder());

  // These two keys are refused even though nobody holds them, with a reason different from that
  // for a key in use.
  for (const MediaKey key : {MediaKey::fast_forward, MediaKey::rewind}) {
    const auto refused = hotkeys->claim(key);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "the keyboard has no such key");
  }
}

}  // namespace
}  // namespace corvani
