#include "endure/rig.h"

#include <thread>

#include <gmock/gmock.h>

#include "commands/dispatcher.h"
#include "commands/table.h"
#include "helix/session/loop.h"
#include "helix/short_timings.h"

namespace corvani::test {
namespace {

constexpr auto kConnectLimit = 30s;

// A search that finds nothing is made again soon, for a unit that has moved, and a poll waits a
// little longer for a unit that is busy with the other lanes' requests.
helix::SessionTimings rig_timings() {
  helix::SessionTimings timings = short_session_timings();
  timings.retry_delays = {100ms, 200ms};
  timings.poll_focused = 40ms;
  timings.poll_unfocused = 40ms;
  timings.status_timeout = 400ms;
  return timings;
}

}  // namespace

Rig::Rig() {
  auto task = helix::SessionShared::create({
      .timings = rig_timings(),
      .store = helix::DeviceStore(folder_ / "device.json"),
      .listener = [](const helix::SessionSnapshot&) {},
  });
  session_ = task.shared;
  session_->set_focused(true);
  state_->put(session_);
  runtime_.spawn(helix::session_loop(std::move(task)));
}

Rig::~Rig() { runtime_.shutdown(); }

void Rig::dispatch(PageCall& call) {
  EXPECT_TRUE(
      commands::dispatch_invoke(commands::unit_commands(), {&runtime_, state_}, call.take()));
}

std::string Rig::answer_to(PageCall call) {
  dispatch(call);
  return shown(call.answer());
}

bool Rig::connected_to(const helix::DeviceAddr& address) const {
  const auto limit = Clock::now() + kConnectLimit;
  while (Clock::now() < limit) {
    const auto snapshot = session_->current_snapshot();
    if (snapshot.phase == helix::SessionPhase::connected && snapshot.device == address) {
      return true;
    }
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

}  // namespace corvani::test
