#include "helix/session/find_unit.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/async/concurrently.h"
#include "base/async/sleep.h"
#include "base/log.h"
#include "base/text.h"
#include "helix/client/probe.h"
#include "helix/discovery/hello.h"
#include "helix/discovery/sweep.h"
#include "helix/ipv4.h"

namespace corvani::helix {
namespace {

constexpr Log kLog("corvani_lib::helix::session");
constexpr Log kDiscoveryLog("corvani_lib::helix::discovery");

// Tries each known address twice when it did not answer, and gives the first unit that does.
Task<std::optional<Candidate>> probe_known(SessionShared& shared) {
  const SearchTimings& timings = shared.config().timings.search;
  for (const DeviceAddr& address : shared.candidate_addresses()) {
    auto status = co_await probe_status(shared.client(), address, timings.known_timeout);
    if (!status && status.error().unit_did_not_answer()) {
      kLog.info("{} didn't answer ({}). Trying once more.", address, status.error());
      co_await sleep_for(timings.known_pause);
      status = co_await probe_status(shared.client(), address, timings.known_timeout);
    }
    if (status) {
      co_return Candidate{address, *std::move(status)};
    }
    kLog.info("{}: {}", address, status.error());
    kLog.info("No Vevidoz at the remembered address {}.", address);
  }
  co_return std::nullopt;
}

// The addresses that answered the greeting, and what each turned out to be.
struct Confirmations {
  const std::vector<HelloReply>& replies;
  std::uint16_t port;
  std::size_t next = 0;
  std::vector<std::optional<Candidate>> found;
};

// One of the lanes of the confirmations: takes the next address whenever its own is confirmed.
Task<void> confirm_in_turn(UnitClient& client, const SearchTimings& timings,
                           Confirmations& confirmations) {
  while (confirmations.next < confirmations.replies.size()) {
    const std::size_t i = confirmations.next++;
    DeviceAddr address{ipv4_text(confirmations.replies[i].sender), confirmations.port};
    auto outcome = co_await confirm_unit(client, std::move(address), timings.confirm_timeout,
                                         timings.confirm_pause);
    if (auto* unit = std::get_if<probe::Found>(&outcome)) {
      confirmations.found[i] = std::move(unit->candidate);
    }
  }
}

// Anything on the network can answer the greeting, so its text must not start lines of its own in
// the log, which the log tail and the device report read line by line.
std::string one_line(std::string_view text) {
  std::string line;
  while (!text.empty()) {
    const char32_t character = pop_character(text);
    append_character(line, is_control(character) ? kReplacementCharacter : character);
  }
  return line;
}

// Greets the networks and confirms every address that answered, as many at once as a sweep
// probes: that is all of them, since a round keeps no more.
static_assert(kMostHelloAnswers <= kProbesInFlight);
Task<std::vector<Candidate>> greet(SessionShared& shared, const ScanPlan& plan) {
  const SearchTimings& timings = shared.config().timings.search;
  const auto replies = co_await hello_round(plan.broadcast_targets, timings.hello);
  for (const HelloReply& reply : replies) {
    kDiscoveryLog.info("{} answered Hello: {}", ipv4_text(reply.sender), one_line(reply.text));
  }
  if (replies.empty()) {
    co_return std::vector<Candidate>{};
  }
  Confirmations confirmations{.replies = replies,
                              .port = plan.probe_port,
                              .found = std::vector<std::optional<Candidate>>(replies.size())};
  std::vector<Task<void>> lanes;
  for (std::size_t i = 0; i < std::min(kProbesInFlight, replies.size()); ++i) {
    lanes.push_back(confirm_in_turn(shared.client(), timings, confirmations));
  }
  co_await all_of(std::move(lanes));
  std::vector<Candidate> units;
  for (auto& unit : confirmations.found) {
    if (unit) {
      units.push_back(*std::move(unit));
    }
  }
  sort_by_host(units);
  kDiscoveryLog.info("{} unit(s) answered Hello; {} confirmed.", replies.size(), units.size());
  co_return units;
}

// The own blocks quickly, then what gave no clear answer more slowly, then the blocks around.
Task<std::vector<Candidate>> sweep(SessionShared& shared, const ScanPlan& plan,
                                   const ScanProgressReport& progress) {
  const SearchTimings& timings = shared.config().timings.search;
  const auto with_connect = [&](Duration connect) {
    return SweepTimings{connect, timings.confirm_timeout, timings.confirm_pause};
  };
  const SweepTimings near_timings = with_connect(timings.near_connect);
  SweepResult nearby =
      co_await sweep_addresses(plan.nearby, near_timings, shared.client(), progress);
  if (!nearby.found.empty()) {
    co_return std::move(nearby.found);
  }
  const SweepTimings retry_timings = with_connect(timings.retry_connect);
  SweepResult retry =
      co_await sweep_addresses(nearby.retry, retry_timings, shared.client(), progress);
  if (!retry.found.empty()) {
    co_return std::move(retry.found);
  }
  const SweepTimings wide_timings = with_connect(timings.wide_connect);
  SweepResult wide = co_await sweep_addresses(plan.wide, wide_timings, shared.client(), progress);
  co_return std::move(wide.found);
}

std::string hint_text(const std::optional<SearchHint>& hint) {
  return hint == SearchHint::offline                ? "Some(Offline)"
         : hint == SearchHint::local_network_denied ? "Some(LocalNetworkDenied)"
                                                    : "None";
}

std::string quoted_list(const std::vector<std::string>& names) {
  std::vector<std::string> quoted;
  quoted.reserve(names.size());
  for (const std::string& name : names) {
    quoted.push_back(fmt::format("\"{}\"", name));
  }
  return fmt::format("[{}]", fmt::join(quoted, ", "));
}

SearchResult found(std::vector<Candidate> units, std::optional<SearchHint> hint = std::nullopt) {
  kLog.info("Search found {} Helix unit(s). Hint: {}.", units.size(), hint_text(hint));
  return {std::move(units), hint};
}

Task<SearchResult> search(std::shared_ptr<SessionShared> shared, bool known_first) {
  shared->client().reset_http_client();
  if (known_first) {
    if (auto unit = co_await probe_known(*shared)) {
      co_return SearchResult{{*std::move(unit)}, std::nullopt};
    }
  }

  const ScanPlan plan = shared->config().scan_plan();
  kLog.info("Searching {} addresses on {}.", plan.nearby.size() + plan.wide.size(),
            quoted_list(plan.network_names));
  if (plan.nearby.empty() && plan.wide.empty()) {
    co_return found({}, SearchHint::offline);
  }
  if (auto units = co_await greet(*shared, plan); !units.empty()) {
    co_return found(std::move(units));
  }
  const ScanProgressReport progress = on_scan_progress(shared, plan.network_names);
  co_return found(co_await sweep(*shared, plan, progress));
}

}  // namespace

Task<SearchOutcome> find_unit(std::shared_ptr<SessionShared> shared, CommandReceiver& commands,
                              bool known_first) {
  std::optional<SearchResult> result;
  if (co_await first_of(into(result, search(std::move(shared), known_first)),
                        commands.readable()) == 0) {
    co_return *std::move(result);
  }
  if (auto command = co_await commands.receive()) {
    co_return *std::move(command);
  }
  co_return CommandsClosed{};
}

}  // namespace corvani::helix
