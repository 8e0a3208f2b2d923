#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>

#include "base/async/async_mutex.h"
#include "base/http/client.h"
#include "helix/client/address_map.h"
#include "helix/client/radio_browse_state.h"

namespace corvani::helix {

inline constexpr Duration kUnitTimeout = 6s;
inline constexpr std::size_t kUnitReplyLimit = 4 * 1024 * 1024;

// How Corvani talks to units: straight to them whatever the system's proxy, following no redirect,
// and never letting the HTTP client send a request a second time by itself, since many of a unit's
// GET requests change something on it. `idle_connections` is 0 or 1.
HttpSettings unit_http_settings(int idle_connections);

// All HTTP traffic with units, and what Corvani has learnt about each of them.
class UnitClient {
 public:
  UnitClient();
  UnitClient(const UnitClient&) = delete;
  UnitClient& operator=(const UnitClient&) = delete;

  // For the status probes: it keeps no connection, so probing many addresses leaves none behind.
  const HttpClient& probe_client() const { return probe_client_; }

  // The pool of every other request. It keeps one connection to the unit for a while, so that
  // polls and commands share it. A caller keeps its copy as long as it needs it.
  HttpClient request_client() const;

  // Puts a new pool in place, so that the next request opens a new connection. Requests under way
  // finish with the old one, which closes when the last of them lets it go.
  void reset_http_client();

  // Held by the request path, so that a unit sees one request at a time, in the order asked.
  AsyncMutex request_lock;
  // Held by a download from the unit, which may be long, so that polls and commands go on beside
  // it; downloads wait for each other.
  AsyncMutex download_lock;

  // The family that a probe recognised: the CGI endpoint of a B-series unit, none for a Helix.
  AddressMap<std::optional<std::string>> cgi;
  // The zone chosen for the unit's playback, 0 being its own speakers.
  AddressMap<std::uint32_t> zones;
  // Where radio browsing stands on each B-series unit.
  AddressMap<RadioBrowseState> radio;

 private:
  mutable std::shared_mutex request_client_lock_;
  HttpClient request_client_;
  const HttpClient probe_client_;
};

}  // namespace corvani::helix
