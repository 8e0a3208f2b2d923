#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/files.h"
#include "base/http/url.h"

namespace corvani {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Says whether to follow a redirect, given how many addresses the request has visited, the first
// one included.
using RedirectPolicy = std::function<bool(const Url& target, std::size_t visited)>;

struct HttpSettings {
  std::string user_agent;

  // Over the whole exchange: from connecting to the end of the body, across redirects.
  Duration timeout = 30s;
  std::optional<Duration> connect_timeout;

  // Connections kept open after their exchange, over all hosts, and for how long. With none kept,
  // every request has a connection of its own.
  int idle_connections = 4;
  Duration idle_time = 90s;

  bool use_system_proxy = true;

  // The certificates that https servers are checked against, in one PEM file, in place of the
  // system's store. For a server whose certificate comes from an authority of its own.
  std::optional<Path> certificate_authorities;

  // Without a policy, a redirect is an answer like any other. A refused one fails the request.
  RedirectPolicy redirect_policy;

  // Narrows name resolution: it is asked about each IP address (as text, without brackets) just
  // before that address would be connected to, and a refused one is passed over. A proxy would hide
  // the real address from it, so a client with a filter uses none.
  std::function<bool(std::string_view ip)> address_filter;

  // libcurl sends a request again by itself when a kept connection dies before the reply. That is
  // wrong for a server whose GET requests change things.
  bool resend_on_dead_connection = true;
};

enum class HttpMethod { get, head, post };

struct HttpRequest {
  HttpMethod method = HttpMethod::get;
  std::string url;  // Sent as it stands, but for `escape_for_request_line` and any fragment.
  HttpHeaders headers;
  std::string body;
  std::optional<Duration> timeout;  // In place of the client's.
};

struct HttpHead {
  std::string url;  // The address that answered, after any redirects.
  std::uint16_t status = 0;
  HttpHeaders headers;

  bool is_success() const { return status >= 200 && status <= 299; }
  std::optional<std::string_view> header(std::string_view name) const;
  // The header's value when it is made of visible ASCII characters and tabs alone; a value with
  // other bytes in it says nothing that can be relied on.
  std::optional<std::string_view> plain_header(std::string_view name) const;
  std::optional<std::uint64_t> announced_length() const;
};

struct HttpFailure {
  enum class Kind { timeout, too_big, other };

  Kind kind = Kind::other;
  bool while_connecting = false;  // When set, the server has seen nothing of the request.
  std::string message;
};

template <class T>
using HttpResult = std::expected<T, HttpFailure>;

}  // namespace corvani
