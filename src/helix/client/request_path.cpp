/*
 * Carries requests to a unit and turns what goes wrong into a `CommandError`. `send_unit_request`
 * takes the client's lock, then repeats `read_unit_reply`, which makes a single attempt, until it
 * succeeds, the policy forbids a repeat or the pauses run out. Code that already holds the lock
 * calls `read_unit_reply` directly.
 */
#include "helix/client/request_path.h"

#include <array>

#include "base/async/sleep.h"
#include "base/log.h"

namespace corvani::helix {
namespace {

constexpr Log kLog("corvani_lib::helix::client");

// Before the second attempt and before the third; there is no fourth.
constexpr std::array<Duration, 2> kRetryPauses{150ms, 450ms};

// An HTTP error or an oversized reply is still an answer, so no policy repeats it.
bool may_send_again(const CommandError& error, RetryPolicy policy) {
  switch (policy) {
    case RetryPolicy::never:
      return false;
    case RetryPolicy::on_no_answer:
      return error.unit_did_not_answer();
    case RetryPolicy::on_no_connection:
      return error.unit_did_not_answer() && error.while_connecting();
  }
  return false;
}

HttpRequest unit_request(const std::string& url, const std::optional<std::string>& body,
                         Duration timeout) {
  HttpRequest request{.url = url, .timeout = timeout};
  // An empty string still makes a POST; only none leaves a GET.
  if (body) {
    request.method = HttpMethod::post;
    request.headers = {{"Content-Type", "text/plain;charset=UTF-8"}};
    request.body = *body;
  }
  return request;
}

}  // namespace

CommandError exchange_failure(const HttpFailure& failure) {
  switch (failure.kind) {
    case HttpFailure::Kind::timeout:
      return CommandError::Timeout{.connect = failure.while_connecting};
    case HttpFailure::Kind::too_big:
      return CommandError::BadReply{};
    case HttpFailure::Kind::other:
      break;
  }
  return CommandError::Unreachable{.connect = failure.while_connecting};
}

Task<UnitResult<std::string>> send_unit_request(std::optional<std::string> body, Duration timeout,
                                                UnitClient& client, DeviceAddr address,
                                                std::string path, std::size_t reply_limit,
                                                RetryPolicy policy) {
  const std::string url = fmt::format("http://{}/{}", address, path);
  const auto turn = co_await client.request_lock.lock();
  // With a 5 s timeout, a silent unit and `on_no_answer`, this takes 5 + 0.15 + 5 + 0.45 + 5 =
  // 15.6 s, and the queue waits throughout.
  for (std::size_t attempt = 0;; ++attempt) {
    // Built anew for each attempt, since sending moves it away; the URL, with any time stamp in
    // it, stays the same.
    HttpRequest request = unit_request(url, body, timeout);
    auto reply = co_await read_unit_reply(client.request_client(), std::move(request), reply_limit);
    // The attempt check also keeps `attempt` a valid index for the pause below.
    if (reply || attempt == kRetryPauses.size() || !may_send_again(reply.error(), policy)) {
      co_return reply;
    }
    kLog.debug("{}: {} Trying again.", path, reply.error());
    co_await sleep_for(kRetryPauses.at(attempt));
  }
}

Task<UnitResult<std::string>> read_unit_reply(HttpClient http, HttpRequest request,
                                              std::size_t reply_limit) {
  auto response = co_await http.send(std::move(request));
  if (!response) {
    co_return std::unexpected(exchange_failure(response.error()));
  }
  if (!response->head().is_success()) {
    co_return std::unexpected<CommandError>(CommandError::Http{.status = response->head().status});
  }
  // The head can arrive and the body still fail or run past the limit, so this failure is mapped
  // too.
  auto body = co_await response->read_all(reply_limit);
  if (!body) {
    co_return std::unexpected(exchange_failure(body.error()));
  }
  co_return *std::move(body);
}

}  // namespace corvani::helix
