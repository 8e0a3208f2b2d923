#pragma once

#include <expected>
#include <memory>
#include <string>

#include "base/http/messages.h"

namespace corvani {

namespace detail {
class HttpEngine;
class HttpTransfer;
}  // namespace detail

// An answer whose head has arrived. Dropping it before the end of the body closes the connection.
class HttpResponse {
 public:
  HttpResponse(HttpResponse&&) = default;
  HttpResponse& operator=(HttpResponse&&) = delete;
  ~HttpResponse();

  const HttpHead& head() const { return head_; }

  // Gives the next piece of the body, which stays valid until the next call, or an empty one at the
  // end. Only a little is read ahead, so a slow reader slows the sender down.
  Task<HttpResult<std::string_view>> read_piece();

  // The next piece of the body when it has come already, in place of `read_piece`: none when that
  // would have to wait, and none at the end or after a failure, which `read_piece` then gives. It
  // may be called from another thread while the task that reads waits for that thread.
  std::optional<std::string_view> ready_piece();

  // Gives the whole body, or fails as `too_big` as soon as it is known to be longer than `limit`.
  Task<HttpResult<std::string>> read_all(std::size_t limit);

 private:
  friend class HttpClient;
  HttpResponse(std::shared_ptr<detail::HttpEngine> engine,
               std::shared_ptr<detail::HttpTransfer> transfer);

  std::shared_ptr<detail::HttpEngine> engine_;
  std::shared_ptr<detail::HttpTransfer> transfer_;
  HttpHead head_;
  std::string piece_;
};

// One pool of connections, for http and verified https. Copies share the pool, which is closed when
// the last copy and the last response are gone. Safe to use from any task.
class HttpClient {
 public:
  // A client that libcurl cannot give what it needs fails each of its requests, saying why.
  explicit HttpClient(HttpSettings settings);
  // Says so at once instead.
  static std::expected<HttpClient, std::string> build(HttpSettings settings);

  // Any status is a success here. Cancelling the task ends the exchange.
  Task<HttpResult<HttpResponse>> send(HttpRequest request) const;

 private:
  std::shared_ptr<detail::HttpEngine> engine_;
};

}  // namespace corvani
