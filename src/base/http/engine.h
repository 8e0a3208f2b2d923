#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "base/http/messages.h"

namespace corvani::detail {

class HttpTransfer;

// The thread that drives one client's transfers through libcurl, and owns its connections. The
// public functions only queue work for that thread, which does it in order.
class HttpEngine {
 public:
  using Transfer = std::shared_ptr<HttpTransfer>;

  explicit HttpEngine(HttpSettings settings);
  ~HttpEngine();

  const HttpSettings& settings() const { return settings_; }
  // Why libcurl gave this engine nothing to work with; it then runs no transfer.
  const std::optional<std::string>& failure() const { return failure_; }

  void start(Transfer transfer);
  void resume(Transfer transfer);
  void abort(Transfer transfer);

 private:
  void enqueue(std::function<void()> job);
  void run();
  void run_jobs();
  void drive_transfers();
  // False, with the pool as it was, when libcurl gives no new one.
  bool open_pool();
  void remove(CURL* handle);
  int longest_wait_ms() const;
  void drop_stale_connections();

  const HttpSettings settings_;
  std::optional<std::string> failure_;

  std::mutex mutex_;  // Guards the jobs, and the pool against being replaced during a wake-up.
  std::vector<std::function<void()>> jobs_;
  CURLM* pool_ = nullptr;

  std::map<CURL*, Transfer> running_;
  // Since when the pool has had nothing to do, so that its connections are dropped on time.
  std::optional<Clock::time_point> idle_since_;
  // When the earliest piece of a body that is waiting is to be handed over.
  std::optional<Clock::time_point> next_hand_over_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace corvani::detail
