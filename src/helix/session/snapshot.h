#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "helix/address.h"
#include "helix/status.h"

namespace corvani::helix {

enum class SessionPhase { searching, reconnecting, choosing, not_found, connected };

// Why a search found nothing. No search of Corvani's finds the local network denied to it; the
// page knows the word all the same.
enum class SearchHint { offline, local_network_denied };

// How far the running discovery has come.
struct ScanProgress {
  std::uint64_t scanned = 0;
  std::uint64_t total = 0;
  std::vector<std::string> networks;

  bool operator==(const ScanProgress&) const = default;
};

// A unit that was found or chosen, with the status that it answered.
struct Candidate {
  DeviceAddr device;
  UnitStatus status;

  bool operator==(const Candidate&) const = default;
};

// The session as the page sees it. Which fields are set follows from the phase:
//
//   searching     scan
//   reconnecting  device, status (of the lost unit), scan
//   choosing      candidates (two or more)
//   notFound      hint, retryAt
//   connected     device, status
struct SessionSnapshot {
  SessionPhase phase = SessionPhase::searching;
  std::optional<DeviceAddr> device;
  std::optional<UnitStatus> status;
  std::vector<Candidate> candidates;
  std::optional<ScanProgress> scan;
  std::optional<SearchHint> hint;
  std::optional<std::uint64_t> retry_at;  // Milliseconds since 1970.

  bool operator==(const SessionSnapshot&) const = default;
};

std::string_view to_string(SessionPhase phase);
std::string_view to_string(SearchHint hint);

Json to_json(SessionPhase phase);
Json to_json(SearchHint hint);
Json to_json(const ScanProgress& progress);
Json to_json(const Candidate& candidate);
Json to_json(const SessionSnapshot& snapshot);

}  // namespace corvani::helix
