/*
 * Checks the building blocks for coroutine tasks: races, locks, channels, notifications, blocking
 * work and the runtime's shutdown. The common rule is that a task which loses a race or is
 * cancelled has unwound before its caller goes on, and takes nothing with it. Counters and
 * recorded orders make that visible.
 */
#include <atomic>
#include <set>

#include <gmock/gmock.h>

#include "base/async/async_mutex.h"
#include "base/async/blocking.h"
#include "base/async/channel.h"
#include "base/async/concurrently.h"
#include "base/async/notification.h"
#include "base/async/sleep.h"
#include "base/scope_exit.h"
#include "support/tasks.h"

namespace corvani {
namespace {

using test::run;
using testing::ElementsAre;

Task<void> wait_for_ever(std::atomic<int>& waiting) {
  ++waiting;
  // Runs on cancellation too, as the coroutine's frame is destroyed. With an hour to sleep, a
  // count back at zero means that the tasks were unwound and did not finish.
  const ScopeExit unwound([&] { --waiting; });
  co_await sleep_for(1h);
  ADD_FAILURE() << "A cancelled task went on.";
}

Task<void> note_under_lock(AsyncMutex& mutex, std::vector<int>& order, int number) {
  const auto guard = co_await mutex.lock();
  order.push_back(number);
  // Gives the other tasks time to break in while the lock is held; an overlap would show as 1, 2,
  // -1.
  co_await sleep_for(1ms);
  order.push_back(-number);
}

TEST(FirstOf, LosersHaveUnwoundWhenItEndsHoweverDeeplyTheyAreNested) {
  std::atomic<int> waiting = 0;
  std::vector<Task<void>> nested;
  nested.push_back(wait_for_ever(waiting));
  nested.push_back(wait_for_ever(waiting));
  // The result is the winner's position, counted from zero: 1 is the short sleep. The third side
  // holds two more waiters one level down.
  EXPECT_EQ(run(first_of(wait_for_ever(waiting), sleep_for(20ms), all_of(std::move(nested)))), 1U);
  EXPECT_EQ(waiting, 0);
}

TEST(FirstOf, EitherSideMayWinATieAndTheLoserSwallowsNothing) {
  std::set<std::size_t> winners;
  for (int round = 0; round < 64; ++round) {
    Notification wake;
    Channel<int> channel;
    wake.notify_one();
    channel.send(round);
    // Both sides are ready at once. pending() and readable() wait without taking, so the permit
    // and the value are still there whichever wins.
    winners.insert(run(first_of(wake.pending(), channel.readable())));
    EXPECT_TRUE(wake.take());
    EXPECT_EQ(run(channel.receive()), round);
  }
  EXPECT_THAT(winners, ElementsAre(0, 1));
}

TEST(Notification, KeepsOnePermitOnly) {
  Notification wake;
  wake.notify_one();
  wake.notify_one();
  EXPECT_TRUE(wake.take());
  // The second notify_one() merged into the first, so the one take() left nothing and the sleep
  // wins.
  EXPECT_EQ(run(first_of(wake.pending(), sleep_for(5ms))), 1U);
}

TEST(Channel, DeliversInOrderAcrossThreadsUntilClosed) {
  Channel<int> channel;
  Runtime runtime;
  const std::jthread sender([&] {
    for (int i = 0; i < 1000; ++i) {
      channel.send(i);
    }
    channel.close();
    channel.send(-1);
  });
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(test::start(runtime, channel.receive()).get(), i);
  }
  // Closing lets the values already sent through and then ends the channel. The -1 sent afterwards
  // is dropped, or it would arrive here.
  EXPECT_EQ(test::start(runtime, channel.receive()).get(), std::nullopt);
}

TEST(AsyncMutex, ServesWaitersOneAtATimeInOrder) {
  AsyncMutex mutex;
  std::vector<int> order;
  std::vector<Task<void>> tasks;
  for (const int number : {1, 2, 3}) {
    tasks.push_back(note_under_lock(mutex, order, number));
  }
  run(all_of(std::move(tasks)));
  EXPECT_THAT(order, ElementsAre(1, -1, 2, -2, 3, -3));
}

TEST(AsyncMutex, AWaiterThatGivesUpLeavesTheQueue) {
  AsyncMutex mutex;
  std::vector<int> order;
  auto guard = run(mutex.lock());
  // Gives up after 5 ms in the queue. If its place remained, the lock would next go to a waiter
  // that is gone, and the task after it would hang.
  run(first_of(note_under_lock(mutex, order, 1), sleep_for(5ms)));
  guard.reset();
  run(note_under_lock(mutex, order, 2));
  EXPECT_THAT(order, ElementsAre(2, -2));
}

TEST(RunBlocking, ACancelledTaskStillWaitsForItsWork) {
  Event started;
  bool finished = false;
  std::optional<bool> result;
  const auto work = [&] {
    started.set();
    std::this_thread::sleep_for(20ms);
    return finished = true;
  };
  Runtime runtime;
  // The race is won as soon as the work has started, with about 20 ms still to go. The work refers
  // to locals of this test, so the cancelled side has to wait for its end.
  test::start(runtime, first_of(into(result, run_blocking(work)), started.wait())).get();
  EXPECT_TRUE(finished);
}

TEST(Runtime, ShutdownUnwindsEveryTaskAndStartsNoMore) {
  std::atomic<int> waiting = 0;
  Runtime runtime;
  for (int i = 0; i < 200; ++i) {
    runtime.spawn(wait_for_ever(waiting));
  }
  runtime.shutdown();
  // Dropped without running: a task started now would have nobody left to unwind it.
  runtime.spawn(wait_for_ever(waiting));
  EXPECT_EQ(waiting, 0);
}

}  // namespace
}  // namespace corvani
