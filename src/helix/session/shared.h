#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/notification.h"
#include "base/guarded.h"
#include "helix/client/unit_client.h"
#include "helix/command_error.h"
#include "helix/session/commands.h"
#include "helix/session/config.h"
#include "helix/session/snapshot.h"

namespace corvani::helix {

struct SessionTask;

// Called as a scan goes on, with the addresses probed so far and the addresses to probe. Any probe
// may call it, in any order.
using ScanProgressReport = std::function<void(std::uint64_t scanned, std::uint64_t total)>;

// Where the rest of Corvani meets the unit link: the session's settings, the unit client, the
// public snapshot, and the ways to steer the session's task. Created once, shared by the task, the
// commands and the shell.
//
// The task alone changes the snapshot, through the setters. Each setter publishes only a change,
// to the listener, outside the lock.
class SessionShared {
  struct Private {};

 public:
  // Gives the shared state, with the task's share beside it.
  static SessionTask create(SessionConfig config);

  SessionShared(Private, SessionConfig config, std::shared_ptr<SessionChannel> commands);
  SessionShared(const SessionShared&) = delete;
  SessionShared& operator=(const SessionShared&) = delete;

  const SessionConfig& config() const { return config_; }
  UnitClient& client() { return client_; }

  // The unit that commands go to: the connected one, and while reconnecting the lost one.
  UnitResult<DeviceAddr> current_unit() const;
  SessionSnapshot current_snapshot() const;

  // HELIX_ADDRESS, the unit of the snapshot and the remembered unit, each once, in that order.
  std::vector<DeviceAddr> candidate_addresses() const;

  void request_connect(Candidate candidate);
  void request_rescan();

  // Ends the session's poll pause early. Commands that act on the unit call it.
  Notification& wake() { return wake_; }

  // Gives whether it had the focus before, in the same step.
  bool set_focused(bool focused) { return focused_.exchange(focused); }
  bool focused() const { return focused_; }

  // The setters, for the session's task.
  void set_searching(bool reconnecting);
  void set_scan_progress(std::uint64_t scanned, std::uint64_t total,
                         std::vector<std::string> networks);
  void set_choosing(std::vector<Candidate> candidates);
  void set_not_found(std::optional<SearchHint> hint, std::optional<std::uint64_t> retry_at);
  void set_connected(UnitStatus status, DeviceAddr device);
  void set_status(UnitStatus status);

  // `set_scan_progress`, but for the steps between the first and the last at most once per
  // `progress_throttle`.
  void publish_scan_progress(std::uint64_t scanned, std::uint64_t total,
                             const std::vector<std::string>& networks);

 private:
  void publish_if_changed(const std::function<void(SessionSnapshot&)>& change);

  const SessionConfig config_;
  UnitClient client_;
  std::shared_ptr<SessionChannel> commands_;
  Guarded<SessionSnapshot> snapshot_;
  Notification wake_;
  Guarded<Clock::time_point> last_progress_{Clock::now()};
  std::atomic<bool> focused_ = true;
};

// The session task's share: the state, and the receiving end of the command channel.
struct SessionTask {
  std::shared_ptr<SessionShared> shared;
  CommandReceiver commands;
};

// Hands each step of a scan, with the plan's network names, to `publish_scan_progress`.
ScanProgressReport on_scan_progress(std::shared_ptr<SessionShared> shared,
                                    std::vector<std::string> networks);

}  // namespace corvani::helix
