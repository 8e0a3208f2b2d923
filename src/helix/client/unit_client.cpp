/*
 * Builds the two HTTP clients that unit traffic goes through and swaps the request one on demand.
 * Both come from the same settings and differ in how many idle connections they may keep: one for
 * requests, none for probes. The request client sits behind a shared lock, since it can be
 * replaced while others copy it; the probe client is const and needs no lock.
 */
#include "helix/client/unit_client.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include <fmt/format.h>

#include "base/log.h"

namespace corvani::helix {
namespace {

constexpr std::string_view kUnitUserAgent = "Halvenor/1.0.0-beta.5";
constexpr Duration kUnitConnectTimeout = 2500ms;
constexpr int kRequestIdleConnections = 1;
constexpr Duration kRequestIdleTime = 20s;

constexpr Log kLog("corvani_lib::helix::client");

// The settings are the program's own, so libcurl refuses them only when it cannot work at all, and
// then no unit can be reached: the program stops, saying so.
HttpClient unit_http_client(int idle_connections) {
  auto client = HttpClient::build(unit_http_settings(idle_connections));
  if (!client) {
    kLog.error("the HTTP client is built from constant settings: {}", client.error());
    fmt::print(stderr, "the HTTP client is built from constant settings: {}\n", client.error());
    std::abort();
  }
  return *std::move(client);
}

}  // namespace

HttpSettings unit_http_settings(int idle_connections) {
  return {
      .user_agent = std::string(kUnitUserAgent),
      .timeout = kUnitTimeout,
      .connect_timeout = kUnitConnectTimeout,
      .idle_connections = idle_connections,
      .idle_time = kRequestIdleTime,
      .use_system_proxy = false,
      .resend_on_dead_connection = false,
  };
}

UnitClient::UnitClient()
    : request_client_(unit_http_client(kRequestIdleConnections)),
      probe_client_(unit_http_client(0)) {}

HttpClient UnitClient::request_client() const {
  const std::shared_lock lock(request_client_lock_);
  return request_client_;
}

void UnitClient::reset_http_client() {
  // Built before the lock is taken, so callers copying the current client don't wait for it. After
  // the swap it holds the old client, which is released after the lock, as locals are destroyed in
  // reverse order.
  HttpClient fresh = unit_http_client(kRequestIdleConnections);
  const std::unique_lock lock(request_client_lock_);
  std::swap(request_client_, fresh);
}

}  // namespace corvani::helix
