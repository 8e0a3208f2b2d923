#pragma once

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/routes/router.h"
#include "sim/sim.h"

namespace corvani::sim {

// What the unit's thread and its callers share, all under one lock.
struct Shared {
  mutable std::mutex mutex;
  mutable std::condition_variable_any recorded;
  State state;
  Router router;
  std::string cgi;
  std::vector<Fault> faults;
  std::vector<Request> requests;
  std::vector<Datagram> datagrams;
  std::uint64_t connections = 0;
  std::uint64_t releases = 0;  // of stalled replies, counted
  std::ofstream record_file;   // where the targets are written too, when it is open
};

// Adds to a record. A unit left running for a long demo forgets its oldest entries, in tenths,
// rather than grow without end; no test comes near the limit.
template <class Entry>
void keep(std::vector<Entry>& record, Entry entry) {
  constexpr std::size_t kRecordLimit = 100'000;
  if (record.size() == kRecordLimit) {
    record.erase(record.begin(), record.begin() + kRecordLimit / 10);
  }
  record.push_back(std::move(entry));
}

// The first fault that applies to a request for `target`, counted as used. Call under the lock.
std::optional<Fault> take_fault(std::vector<Fault>& faults, std::string_view target);

}  // namespace corvani::sim
