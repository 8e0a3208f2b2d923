#include "commands/session.h"

#include <atomic>

#include "base/log.h"

namespace corvani::commands {
namespace {

constexpr Log kLog("corvani_lib::commands");

// Process-wide: the page may be loaded again, but it comes up once a run.
std::atomic<bool> interface_up = false;

}  // namespace

void helix_rescan(helix::SessionShared& session) { session.request_rescan(); }

helix::SessionSnapshot helix_snapshot(helix::SessionShared& session) {
  if (!interface_up.exchange(true)) {
    kLog.info("The interface is up.");
  }
  return session.current_snapshot();
}

}  // namespace corvani::commands
