/*
 * Probes a list of addresses over TCP, several at a time, and asks those that accept a connection
 * for their status. A fixed number of lanes share one sweep state and draw from the same list
 * until it is used up. Confirmed units are collected, addresses that gave no answer are set aside
 * for a retry, and refusals, unreachable hosts and other devices are dropped. Progress is reported
 * once at zero and again after each finished probe.
 */
#include "helix/discovery/sweep.h"

#include <algorithm>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "base/async/concurrently.h"
#include "base/async/sleep.h"
#include "helix/client/probe.h"
#include "helix/ipv4.h"

namespace corvani::helix {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// The error goes into the caller's variable instead of being thrown, so a failed connection is an
// ordinary result for the probe to sort.
Task<void> connect_socket(tcp::socket& socket, tcp::endpoint to,
                          boost::system::error_code& result) {
  co_await socket.async_connect(to, asio::redirect_error(asio::use_awaitable, result));
}

// Connects and hangs up at once: a unit's web server takes that calmly, and most addresses of a
// network have nothing that would answer the status request at all.
Task<ProbeOutcome> probe_address(Ipv4Endpoint target, const SweepTimings& timings,
                                 UnitClient& client) {
  tcp::socket socket(co_await asio::this_coro::executor);
  const tcp::endpoint to(asio::ip::address_v4(target.address), target.port);
  boost::system::error_code error;
  // Index 0 means that the connection attempt ended, well or badly; anything else means that the
  // time ran out first.
  if (co_await first_of(connect_socket(socket, to, error), sleep_for(timings.connect)) != 0) {
    co_return probe::NoAnswer{};
  }
  if (error == asio::error::connection_refused) {
    co_return probe::Refused{};
  }
  if (error == asio::error::host_unreachable || error == asio::error::network_unreachable) {
    co_return probe::Unreachable{};
  }
  if (error) {
    co_return probe::NoAnswer{};
  }
  // Hung up before the status request, which makes its own connection through the probe client.
  socket.close(error);
  DeviceAddr address{ipv4_text(target.address), target.port};
  co_return co_await confirm_unit(client, std::move(address), timings.confirm_timeout,
                                  timings.confirm_pause);
}

// Holds references to the arguments of the sweep, so it must not outlive that call; the lanes in
// turn refer to this object.
struct Sweep {
  const std::vector<Ipv4Endpoint>& addresses;
  const SweepTimings& timings;
  UnitClient& client;
  const SweepProgress& progress;
  std::size_t next = 0;
  std::uint64_t scanned = 0;  // The probes share the sweep's strand, so this needs no lock.
  SweepResult result;
};

// One of the sweep's lanes: takes the next address whenever its probe has finished.
Task<void> probe_in_turn(Sweep& sweep) {
  while (sweep.next < sweep.addresses.size()) {
    // The index moves on before the lane first suspends, so no two lanes take the same address.
    const Ipv4Endpoint target = sweep.addresses[sweep.next++];
    ProbeOutcome outcome = co_await probe_address(target, sweep.timings, sweep.client);
    if (auto* found = std::get_if<probe::Found>(&outcome)) {
      sweep.result.found.push_back(std::move(found->candidate));
    } else if (std::holds_alternative<probe::NoAnswer>(outcome)) {
      sweep.result.retry.push_back(target);
    }
    sweep.progress(++sweep.scanned, sweep.addresses.size());
  }
}

}  // namespace

// Tries a second time, after a pause, when the first request had a transport failure. An HTTP
// error or an unreadable reply settles it at once as not a unit.
Task<ProbeOutcome> confirm_unit(UnitClient& client, DeviceAddr address, Duration timeout,
                                Duration pause) {
  auto status = co_await probe_status(client, address, timeout);
  if (!status && status.error().unit_did_not_answer()) {
    co_await sleep_for(pause);
    status = co_await probe_status(client, address, timeout);
    // After a retry, any failure counts as no answer, so a sweep lists the address for another
    // try.
    if (!status) {
      co_return probe::NoAnswer{};
    }
  }
  if (!status) {
    co_return probe::NotAUnit{};
  }
  co_return probe::Found{{std::move(address), *std::move(status)}};
}

Task<SweepResult> sweep_addresses(const std::vector<Ipv4Endpoint>& addresses,
                                  const SweepTimings& timings, UnitClient& client,
                                  const SweepProgress& progress) {
  if (addresses.empty()) {
    co_return SweepResult{};
  }
  progress(0, addresses.size());
  Sweep sweep{addresses, timings, client, progress};
  std::vector<Task<void>> lanes;
  // No more lanes than addresses: three addresses start three.
  for (std::size_t i = 0; i < std::min(kProbesInFlight, addresses.size()); ++i) {
    lanes.push_back(probe_in_turn(sweep));
  }
  // Every lane must end before the sweep state is sorted and moved out.
  co_await all_of(std::move(lanes));
  sort_by_host(sweep.result.found);
  co_return std::move(sweep.result);
}

void sort_by_host(std::vector<Candidate>& candidates) {
  // Each candidate's place breaks ties, so units at one host keep their order.
  std::vector<std::pair<std::string, std::size_t>> order;
  order.reserve(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    order.emplace_back(candidates[i].device.host, i);
  }
  std::ranges::sort(order);
  std::vector<Candidate> sorted;
  sorted.reserve(candidates.size());
  for (const auto& [host, place] : order) {
    // Each place occurs once in the order, so no candidate is moved from twice.
    sorted.push_back(std::move(candidates[place]));
  }
  candidates = std::move(sorted);
}

}  // namespace corvani::helix
