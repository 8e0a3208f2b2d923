#include "helix/client/unit_client.h"

#include <mutex>
#include <string_view>

namespace corvani::helix {
namespace {

constexpr std::string_view kUnitUserAgent = "Halvenor/1.0.0-beta.5";
constexpr Duration kUnitConnectTimeout = 2500ms;
constexpr int kRequestIdleConnections = 1;
constexpr Duration kRequestIdleTime = 20s;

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
    : request_client_(unit_http_settings(kRequestIdleConnections)),
      probe_client_(unit_http_settings(0)) {}

HttpClient UnitClient::request_client() const {
  const std::shared_lock lock(request_client_lock_);
  return request_client_;
}

void UnitClient::reset_http_client() {
  HttpClient fresh(unit_http_settings(kRequestIdleConnections));
  const std::unique_lock lock(request_client_lock_);
  std::swap(request_client_, fresh);
}

}  // namespace corvani::helix
