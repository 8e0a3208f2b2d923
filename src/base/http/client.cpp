#include "base/http/client.h"

#include "base/http/engine.h"
#include "base/http/transfer.h"
#include "base/try.h"

namespace corvani {
namespace {

std::unexpected<HttpFailure> failure(HttpFailure::Kind kind, std::string message) {
  return std::unexpected(HttpFailure{.kind = kind, .message = std::move(message)});
}

std::optional<Url> redirect_target(const HttpHead& head) {
  const bool redirects =
      (head.status >= 301 && head.status <= 303) || head.status == 307 || head.status == 308;
  const auto location = head.header("Location");
  return redirects && location ? resolve_url(head.url, *location) : std::nullopt;
}

}  // namespace

HttpResponse::HttpResponse(std::shared_ptr<detail::HttpEngine> engine,
                           std::shared_ptr<detail::HttpTransfer> transfer)
    : engine_(std::move(engine)), transfer_(std::move(transfer)) {
  engine_->start(transfer_);
}

HttpResponse::~HttpResponse() {
  if (transfer_ && !transfer_->has_ended()) {
    engine_->abort(transfer_);
  }
}

Task<HttpResult<std::string_view>> HttpResponse::read_piece() {
  CO_TRY_ASSIGN(const bool was_paused, co_await transfer_->receive_body(piece_));
  if (was_paused) {
    engine_->resume(transfer_);
  }
  co_return piece_;
}

std::optional<std::string_view> HttpResponse::ready_piece() {
  const auto was_paused = transfer_->take_ready_piece(piece_);
  if (!was_paused) {
    return std::nullopt;
  }
  if (*was_paused) {
    engine_->resume(transfer_);
  }
  return piece_;
}

Task<HttpResult<std::string>> HttpResponse::read_all(std::size_t limit) {
  std::string body;
  bool too_big = head_.announced_length() > limit;
  while (!too_big) {
    CO_TRY_ASSIGN(const std::string_view piece, co_await read_piece());
    if (piece.empty()) {
      co_return body;
    }
    too_big = piece.size() > limit - body.size();
    if (!too_big) {
      body += piece;
    }
  }
  co_return failure(HttpFailure::Kind::too_big, "the reply is too big");
}

HttpClient::HttpClient(HttpSettings settings)
    : engine_(std::make_shared<detail::HttpEngine>(std::move(settings))) {}

std::expected<HttpClient, std::string> HttpClient::build(HttpSettings settings) {
  HttpClient client(std::move(settings));
  if (const auto& failure = client.engine_->failure()) {
    return std::unexpected(*failure);
  }
  // The client's own settings are tried on a request that is never sent, so that one that libcurl
  // refuses is told now, and not by each request.
  const detail::HttpTransfer trial(client.engine_->settings(), {.url = "http://localhost/"});
  if (trial.setup() != CURLE_OK) {
    return std::unexpected(curl_easy_strerror(trial.setup()));
  }
  return client;
}

Task<HttpResult<HttpResponse>> HttpClient::send(HttpRequest request) const {
  const auto engine = engine_;
  if (const auto& unusable = engine->failure()) {
    co_return std::unexpected(HttpFailure{.while_connecting = true, .message = *unusable});
  }
  const HttpSettings& settings = engine->settings();
  const auto deadline = Clock::now() + request.timeout.value_or(settings.timeout);

  for (std::size_t visited = 1;; ++visited) {
    request.timeout = std::max(std::chrono::ceil<Duration>(deadline - Clock::now()), 1ms);
    HttpResponse response(engine, std::make_shared<detail::HttpTransfer>(settings, request));
    CO_TRY_ASSIGN(response.head_, co_await response.transfer_->receive_head());

    const auto target = settings.redirect_policy ? redirect_target(response.head_) : std::nullopt;
    if (!target) {
      co_return response;
    }
    if (!settings.redirect_policy(*target, visited)) {
      co_return failure(HttpFailure::Kind::other, "a redirect was refused");
    }
    request.url = target->text;
  }
}

}  // namespace corvani
