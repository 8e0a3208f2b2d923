#include "base/http/engine.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/http/transfer.h"

namespace corvani::detail {

namespace {

// libcurl is started once for the whole program, and what that gave stands for every client.
CURLcode start_libcurl() {
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  return started;
}

}  // namespace

HttpEngine::HttpEngine(HttpSettings settings) : settings_(std::move(settings)) {
  if (const CURLcode started = start_libcurl(); started != CURLE_OK) {
    failure_ = fmt::format("libcurl did not start: {}", curl_easy_strerror(started));
  } else if (!open_pool()) {
    failure_ = "libcurl could not make a pool of connections";
  } else {
    thread_ = std::thread([this] { run(); });
  }
}

// Every response keeps its engine alive and aborts its transfer first, so none is running here.
HttpEngine::~HttpEngine() {
  if (thread_.joinable()) {
    enqueue([this] { stopping_ = true; });
    thread_.join();
  }
  curl_multi_cleanup(pool_);
}

void HttpEngine::start(Transfer transfer) {
  enqueue([this, transfer = std::move(transfer)] {
    // Nothing of a transfer that libcurl refused to set up is sent.
    if (transfer->setup() != CURLE_OK) {
      transfer->end(transfer->setup());
      return;
    }
    drop_stale_connections();
    idle_since_.reset();
    running_.emplace(transfer->handle(), transfer);
    if (curl_multi_add_handle(pool_, transfer->handle()) != CURLM_OK) {
      remove(transfer->handle());
      transfer->end(CURLE_FAILED_INIT);
    }
  });
}

void HttpEngine::resume(Transfer transfer) {
  enqueue([this, transfer = std::move(transfer)] {
    if (running_.contains(transfer->handle())) {
      curl_easy_pause(transfer->handle(), CURLPAUSE_CONT);
    }
  });
}

void HttpEngine::abort(Transfer transfer) {
  enqueue([this, transfer = std::move(transfer)] { remove(transfer->handle()); });
}

void HttpEngine::enqueue(std::function<void()> job) {
  const std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
  curl_multi_wakeup(pool_);
}

void HttpEngine::run() {
  while (!stopping_) {
    curl_multi_poll(pool_, nullptr, 0, longest_wait_ms(), nullptr);
    drop_stale_connections();
    run_jobs();
    drive_transfers();
  }
}

// Jobs and sockets wake the poll, so it need only end by itself when a piece of a body is due to
// be handed over or the idle connections are due to go.
int HttpEngine::longest_wait_ms() const {
  constexpr Duration kNothingDue = 1min;
  const auto now = Clock::now();
  Duration left = kNothingDue;
  if (next_hand_over_) {
    left = std::chrono::ceil<Duration>(*next_hand_over_ - now);
  } else if (idle_since_) {
    left = std::chrono::ceil<Duration>(*idle_since_ + settings_.idle_time - now);
  }
  return static_cast<int>(std::clamp(left, 0ms, kNothingDue).count());
}

// libcurl looks at the age of an idle connection only when it next needs one, and counts in whole
// seconds, so the pool is dropped whole once it has been idle for long enough.
void HttpEngine::drop_stale_connections() {
  if (running_.empty() && idle_since_ && Clock::now() - *idle_since_ >= settings_.idle_time) {
    // A new pool that cannot be had leaves the old one, which the next idle stretch tries again.
    [[maybe_unused]] const bool opened = open_pool();
    idle_since_.reset();
  }
}

void HttpEngine::run_jobs() {
  std::unique_lock lock(mutex_);
  const auto jobs = std::exchange(jobs_, {});
  lock.unlock();
  for (const auto& job : jobs) {
    job();
  }
}

void HttpEngine::drive_transfers() {
  int ignored = 0;
  curl_multi_perform(pool_, &ignored);
  while (const CURLMsg* message = curl_multi_info_read(pool_, &ignored)) {
    const CURLcode result = message->data.result;
    const Transfer transfer = running_.at(message->easy_handle);
    // Removed first, so that the connection is back in the pool before the next request can come.
    remove(transfer->handle());
    transfer->end(result);
  }
  next_hand_over_.reset();
  const auto now = Clock::now();
  for (const auto& [handle, transfer] : running_) {
    if (const auto due = transfer->wake_reader(now)) {
      next_hand_over_ = std::min(next_hand_over_.value_or(*due), *due);
    }
  }
}

bool HttpEngine::open_pool() {
  CURLM* pool = curl_multi_init();
  if (pool == nullptr ||
      curl_multi_setopt(pool, CURLMOPT_MAXCONNECTS,
                        static_cast<long>(settings_.idle_connections)) != CURLM_OK) {
    curl_multi_cleanup(pool);
    return false;
  }
  const std::lock_guard lock(mutex_);
  curl_multi_cleanup(std::exchange(pool_, pool));
  return true;
}

void HttpEngine::remove(CURL* handle) {
  if (running_.contains(handle)) {
    curl_multi_remove_handle(pool_, handle);
    running_.erase(handle);
    if (running_.empty()) {
      idle_since_ = Clock::now();
    }
  }
}

}  // namespace corvani::detail
