#include "helix/session/shared.h"

#include <algorithm>

namespace corvani::helix {

SessionTask SessionShared::create(SessionConfig config) {
  auto commands = std::make_shared<SessionChannel>();
  auto shared = std::make_shared<SessionShared>(Private{}, std::move(config), commands);
  return {std::move(shared), CommandReceiver(std::move(commands))};
}

SessionShared::SessionShared(Private, SessionConfig config,
                             std::shared_ptr<SessionChannel> commands)
    : config_(std::move(config)), commands_(std::move(commands)) {}

UnitResult<DeviceAddr> SessionShared::current_unit() const {
  auto device = snapshot_.with([](const SessionSnapshot& snapshot) -> std::optional<DeviceAddr> {
    const bool has_unit =
        snapshot.phase == SessionPhase::connected || snapshot.phase == SessionPhase::reconnecting;
    return has_unit ? snapshot.device : std::nullopt;
  });
  if (!device) {
    return std::unexpected(CommandError::NotConnected{});
  }
  return *std::move(device);
}

SessionSnapshot SessionShared::current_snapshot() const { return snapshot_.get(); }

std::vector<DeviceAddr> SessionShared::candidate_addresses() const {
  std::vector<DeviceAddr> addresses;
  const auto add = [&](std::optional<DeviceAddr> address) {
    if (address && std::ranges::find(addresses, *address) == addresses.end()) {
      addresses.push_back(*std::move(address));
    }
  };
  add(config_.env_address);
  add(snapshot_.with([](const SessionSnapshot& snapshot) { return snapshot.device; }));
  add(config_.store.load());
  return addresses;
}

void SessionShared::request_connect(Candidate candidate) {
  commands_->send({.connect = std::move(candidate)});
}

void SessionShared::request_rescan() { commands_->send({}); }

void SessionShared::publish_if_changed(const std::function<void(SessionSnapshot&)>& change) {
  auto changed = snapshot_.with([&](SessionSnapshot& snapshot) -> std::optional<SessionSnapshot> {
    SessionSnapshot next = snapshot;
    change(next);
    if (next == snapshot) {
      return std::nullopt;
    }
    snapshot = next;
    return next;
  });
  if (changed && config_.listener) {
    config_.listener(*changed);
  }
}

void SessionShared::set_searching(bool reconnecting) {
  publish_if_changed([&](SessionSnapshot& snapshot) {
    snapshot.phase = reconnecting ? SessionPhase::reconnecting : SessionPhase::searching;
    if (!reconnecting) {
      snapshot.device.reset();
      snapshot.status.reset();
    }
    snapshot.candidates.clear();
    snapshot.scan.reset();
    snapshot.hint.reset();
    snapshot.retry_at.reset();
  });
}

void SessionShared::set_scan_progress(std::uint64_t scanned, std::uint64_t total,
                                      std::vector<std::string> networks) {
  publish_if_changed([&](SessionSnapshot& snapshot) {
    snapshot.scan = ScanProgress{scanned, total, std::move(networks)};
  });
}

void SessionShared::set_choosing(std::vector<Candidate> candidates) {
  publish_if_changed([&](SessionSnapshot& snapshot) {
    snapshot = {.phase = SessionPhase::choosing, .candidates = std::move(candidates)};
  });
}

void SessionShared::set_not_found(std::optional<SearchHint> hint,
                                  std::optional<std::uint64_t> retry_at) {
  publish_if_changed([&](SessionSnapshot& snapshot) {
    snapshot = {.phase = SessionPhase::not_found, .hint = hint, .retry_at = retry_at};
  });
}

void SessionShared::set_connected(UnitStatus status, DeviceAddr device) {
  publish_if_changed([&](SessionSnapshot& snapshot) {
    snapshot = {
        .phase = SessionPhase::connected, .device = std::move(device), .status = std::move(status)};
  });
}

void SessionShared::set_status(UnitStatus status) {
  publish_if_changed([&](SessionSnapshot& snapshot) { snapshot.status = std::move(status); });
}

void SessionShared::publish_scan_progress(std::uint64_t scanned, std::uint64_t total,
                                          const std::vector<std::string>& networks) {
  const bool publish = last_progress_.with([&](Clock::time_point& last) {
    const auto now = Clock::now();
    const bool between = scanned != 0 && scanned != total;
    if (between && now - last < config_.timings.progress_throttle) {
      return false;
    }
    last = now;
    return true;
  });
  if (publish) {
    set_scan_progress(scanned, total, networks);
  }
}

ScanProgressReport on_scan_progress(std::shared_ptr<SessionShared> shared,
                                    std::vector<std::string> networks) {
  return [shared = std::move(shared), networks = std::move(networks)](std::uint64_t scanned,
                                                                      std::uint64_t total) {
    shared->publish_scan_progress(scanned, total, networks);
  };
}

}  // namespace corvani::helix
