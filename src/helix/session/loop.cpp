#include "helix/session/loop.h"

#include <chrono>
#include <limits>
#include <variant>

#include "base/async/concurrently.h"
#include "base/async/sleep.h"
#include "base/log.h"
#include "helix/client/family.h"
#include "helix/client/probe.h"
#include "helix/client/request_path.h"
#include "helix/session/find_unit.h"
#include "helix/status.h"

namespace corvani::helix {
namespace {

constexpr Log kLog("corvani_lib::helix::session");

constexpr Duration kRetryDelayWithoutList = 30s;

namespace step {
struct Search {
  std::uint32_t attempt = 0;  // Searches in a row that found nothing.
  bool reconnecting = false;  // The unit was lost; the snapshot keeps it meanwhile.
  bool known_first = true;
};
struct Connect {
  Candidate candidate;
};
struct Choose {
  std::vector<Candidate> candidates;
};
struct NotFound {
  std::uint32_t attempt = 0;
  std::optional<SearchHint> hint;
};
struct End {};
}  // namespace step

// One poll, never sent again: the next one comes soon enough, and three failures in a row mean
// that the unit is gone.
Task<UnitResult<UnitStatus>> poll_status(UnitClient& client, const DeviceAddr& device,
                                         Duration timeout) {
  if (auto endpoint = unit_cgi(client, device)) {
    co_return co_await fetch_cgi_status(client, device, *std::move(endpoint), timeout,
                                        RetryPolicy::never);
  }
  auto body = co_await send_unit_request(std::nullopt, timeout, client, device, "getStatus",
                                         kUnitReplyLimit, RetryPolicy::never);
  if (!body) {
    co_return std::unexpected(std::move(body).error());
  }
  co_return parse_status_reply(*body, device);
}

using SessionStep =
    std::variant<step::Search, step::Connect, step::Choose, step::NotFound, step::End>;

// What a command leads to. A new search after a command starts with the known addresses, unless
// the user asked for it while connected: then the known address is the one that was just left.
SessionStep after_command(std::optional<SessionCommand> command, bool known_first) {
  if (!command) {
    return step::End{};
  }
  if (command->connect) {
    return step::Connect{*std::move(command->connect)};
  }
  return step::Search{.known_first = known_first};
}

Task<SessionStep> search(const std::shared_ptr<SessionShared>& shared, CommandReceiver& commands,
                         step::Search search) {
  shared->set_searching(search.reconnecting);
  SearchOutcome outcome = co_await find_unit(shared, commands, search.known_first);
  if (auto* command = std::get_if<SessionCommand>(&outcome)) {
    co_return after_command(std::move(*command), true);
  }
  if (std::holds_alternative<CommandsClosed>(outcome)) {
    co_return step::End{};
  }
  auto& [units, hint] = std::get<SearchResult>(outcome);
  if (units.empty()) {
    co_return step::NotFound{search.attempt, hint};
  }
  if (units.size() == 1) {
    co_return step::Connect{std::move(units.front())};
  }
  co_return step::Choose{std::move(units)};
}

Task<SessionStep> connect(SessionShared& shared, CommandReceiver& commands, Candidate candidate) {
  const SessionTimings& timings = shared.config().timings;
  const DeviceAddr device = candidate.device;
  if (shared.config().store.load() != device) {
    shared.config().store.save(device);
  }
  kLog.info("Connected to the Helix at {}.", device);
  shared.set_connected(std::move(candidate.status), device);

  std::uint32_t failures = 0;
  for (;;) {
    const Duration pause = shared.focused() ? timings.poll_focused : timings.poll_unfocused;
    const std::size_t woken =
        co_await first_of(sleep_for(pause), shared.wake().pending(), commands.readable());
    if (woken == 1) {
      shared.wake().take();
      co_await sleep_for(timings.wake_delay);
    } else if (woken == 2) {
      co_return after_command(co_await commands.receive(), false);
    }

    auto status = co_await poll_status(shared.client(), device, timings.status_timeout);
    if (status) {
      failures = 0;
      shared.set_status(*std::move(status));
      continue;
    }
    ++failures;
    kLog.warn("Status request {} of {} failed: {}", failures, timings.lost_after, status.error());
    if (failures >= timings.lost_after) {
      kLog.warn("Lost the Helix at {}. Looking for it again.", device);
      shared.client().reset_http_client();
      co_return step::Search{.reconnecting = true};
    }
  }
}

Task<SessionStep> choose(SessionShared& shared, CommandReceiver& commands,
                         std::vector<Candidate> candidates) {
  shared.set_choosing(std::move(candidates));
  co_return after_command(co_await commands.receive(), true);
}

Duration retry_delay(const std::vector<Duration>& delays, std::uint32_t attempt) {
  if (delays.empty()) {
    return kRetryDelayWithoutList;
  }
  return delays[std::min<std::size_t>(attempt, delays.size() - 1)];
}

// When the next search starts, by the wall clock, for the page to count down to.
std::optional<std::uint64_t> wall_clock_millis_after(Duration delay) {
  const auto since_1970 = std::chrono::system_clock::now().time_since_epoch();
  if (since_1970.count() < 0) {
    return std::nullopt;
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_1970 + delay).count();
}

Task<std::optional<Candidate>> reprobe(SessionShared& shared,
                                       const std::vector<DeviceAddr>& known) {
  for (const DeviceAddr& address : known) {
    auto status =
        co_await probe_status(shared.client(), address, shared.config().timings.reprobe_timeout);
    if (status) {
      kLog.info("{} is answering again.", address);
      co_return Candidate{address, *std::move(status)};
    }
  }
  co_return std::nullopt;
}

Task<SessionStep> not_found(SessionShared& shared, CommandReceiver& commands,
                            step::NotFound waiting) {
  const SessionTimings& timings = shared.config().timings;
  const Duration delay = retry_delay(timings.retry_delays, waiting.attempt);
  const std::vector<DeviceAddr> known = shared.candidate_addresses();
  shared.set_not_found(waiting.hint, wall_clock_millis_after(delay));

  const auto deadline = Clock::now() + delay;
  const auto next_reprobe = [&]() -> std::optional<Clock::time_point> {
    const auto at = Clock::now() + timings.reprobe_tick;
    return at < deadline ? std::optional(at) : std::nullopt;
  };
  const step::Search next_search{.attempt =
                                     waiting.attempt == std::numeric_limits<std::uint32_t>::max()
                                         ? waiting.attempt
                                         : waiting.attempt + 1};

  for (auto reprobe_at = next_reprobe();;) {
    enum { deadline_came, command_came, reprobe_came };
    std::vector<Task<void>> events;
    events.push_back(sleep_until(deadline));
    events.push_back(commands.readable());
    if (reprobe_at) {
      events.push_back(sleep_until(*reprobe_at));
    }
    const std::size_t event = co_await first_of(std::move(events));
    if (event == deadline_came) {
      co_return next_search;
    }
    if (event == command_came) {
      co_return after_command(co_await commands.receive(), true);
    }
    if (auto unit = co_await reprobe(shared, known)) {
      co_return step::Connect{*std::move(unit)};
    }
    reprobe_at = next_reprobe();
  }
}

}  // namespace

Task<void> session_loop(SessionTask task) {
  const std::shared_ptr<SessionShared> shared = task.shared;
  CommandReceiver& commands = task.commands;
  SessionStep next = step::Search{};
  for (;;) {
    if (auto* searching = std::get_if<step::Search>(&next)) {
      next = co_await search(shared, commands, *searching);
    } else if (auto* connecting = std::get_if<step::Connect>(&next)) {
      next = co_await connect(*shared, commands, std::move(connecting->candidate));
    } else if (auto* choosing = std::get_if<step::Choose>(&next)) {
      next = co_await choose(*shared, commands, std::move(choosing->candidates));
    } else if (auto* waiting = std::get_if<step::NotFound>(&next)) {
      next = co_await not_found(*shared, commands, *waiting);
    } else {
      co_return;
    }
  }
}

}  // namespace corvani::helix
