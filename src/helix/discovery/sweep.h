#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "base/async/task.h"
#include "helix/client/unit_client.h"
#include "helix/discovery/scan_plan.h"
#include "helix/session/snapshot.h"

namespace corvani::helix {

// What one address turned out to be.
namespace probe {
struct Found {
  Candidate candidate;
  bool operator==(const Found&) const = default;
};
// Something accepted the connection, but no unit answered there.
struct NotAUnit {
  bool operator==(const NotAUnit&) const = default;
};
struct Refused {
  bool operator==(const Refused&) const = default;
};
// Worth a second, slower look: the connect timed out or failed without a clear answer, or a unit
// accepted the connection and then did not answer.
struct NoAnswer {
  bool operator==(const NoAnswer&) const = default;
};
struct Unreachable {
  bool operator==(const Unreachable&) const = default;
};
}  // namespace probe

using ProbeOutcome = std::variant<probe::Found, probe::NotAUnit, probe::Refused, probe::NoAnswer,
                                  probe::Unreachable>;

// Asks the address for its status over HTTP, trying a second time when the first got no answer.
// Gives `Found`, `NotAUnit` or `NoAnswer`.
Task<ProbeOutcome> confirm_unit(UnitClient& client, DeviceAddr address, Duration timeout,
                                Duration pause);

struct SweepResult {
  std::vector<Candidate> found;     // In the order of their host texts.
  std::vector<Ipv4Endpoint> retry;  // Those that gave no answer, in the order they finished.

  bool operator==(const SweepResult&) const = default;
};

// A sweep keeps this many connections open at once: enough to cross a /24 in two connect
// time-outs, few enough for a home router's table of connections.
inline constexpr std::size_t kProbesInFlight = 128;

using SweepProgress = std::function<void(std::uint64_t scanned, std::uint64_t total)>;

struct SweepTimings {
  Duration connect{};
  Duration confirm_timeout{};
  Duration confirm_pause{};
};

// Tries a TCP connection to each address, up to 128 at once, and confirms every address that takes
// it. Reports (0, total) first and then each finished probe.
Task<SweepResult> sweep_addresses(const std::vector<Ipv4Endpoint>& addresses,
                                  const SweepTimings& timings, UnitClient& client,
                                  const SweepProgress& progress);

// Candidates in the order of their host texts, byte by byte; the port is not looked at.
void sort_by_host(std::vector<Candidate>& candidates);

}  // namespace corvani::helix
