#pragma once

#include <expected>
#include <optional>
#include <string>

#include "base/files.h"
#include "base/http/client.h"
#include "commands/invocation.h"

namespace corvani::commands {

// The one client for web pictures. It connects only to public addresses, whatever a name resolves
// to at the moment, and follows only redirects to them.
struct PictureClient {
  HttpClient http;
};

// `certificate_authorities` in place of the system's store, for a test's own servers.
HttpSettings picture_http_settings(std::optional<Path> certificate_authorities = std::nullopt);

// The shared state's client (a test's, which trusts the test's authority), else the one built for
// the rest of the run on first use.
struct PictureClientParameter {
  using Read = HttpClient;

  std::expected<Read, std::string> read(const Invocation& invocation) const;
  static HttpClient pass(HttpClient& read) { return read; }
};

inline constexpr PictureClientParameter kPictureClient;

}  // namespace corvani::commands
