/*
 * Turns the session's snapshot and its parts into the JSON that the page receives. The two enums
 * first become fixed words, and the structs are written member by member under the page's own key
 * names.
 */
#include "helix/session/snapshot.h"

namespace corvani::helix {

std::string_view to_string(SessionPhase phase) {
  switch (phase) {
    case SessionPhase::searching:
      return "searching";
    case SessionPhase::reconnecting:
      return "reconnecting";
    case SessionPhase::choosing:
      return "choosing";
    case SessionPhase::not_found:
      return "notFound";
    case SessionPhase::connected:
      return "connected";
  }
  // Reached only by a value outside the enumerators. As the switch has no default, a compiler can
  // warn when a new phase lacks its word.
  return {};
}

std::string_view to_string(SearchHint hint) {
  switch (hint) {
    case SearchHint::offline:
      return "offline";
    case SearchHint::local_network_denied:
      return "localNetworkDenied";
  }
  return {};
}

Json to_json(SessionPhase phase) { return as_json(to_string(phase)); }

Json to_json(SearchHint hint) { return as_json(to_string(hint)); }

Json to_json(const ScanProgress& progress) {
  return json_object({
      {"scanned", progress.scanned},
      {"total", progress.total},
      {"networks", progress.networks},
  });
}

Json to_json(const Candidate& candidate) {
  return json_object({{"device", candidate.device}, {"status", candidate.status}});
}

// Hands over every member whatever the phase, so a member added to the snapshot reaches the page
// only once it is listed here.
Json to_json(const SessionSnapshot& snapshot) {
  return json_object({
      {"phase", snapshot.phase},
      {"device", snapshot.device},
      {"status", snapshot.status},
      {"candidates", snapshot.candidates},
      {"scan", snapshot.scan},
      {"hint", snapshot.hint},
      {"retryAt", snapshot.retry_at},
  });
}

}  // namespace corvani::helix
