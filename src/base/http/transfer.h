#pragma once

#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "base/async/event.h"
#include "base/http/messages.h"

namespace corvani::detail {

// One request and its reply: libcurl fills it on the engine's thread while a task reads it.
class HttpTransfer {
 public:
  HttpTransfer(const HttpSettings& settings, const HttpRequest& request);

  // For the reading task.
  Task<HttpResult<HttpHead>> receive_head();
  // Puts what has arrived into `piece` (nothing at the end of the body) once it makes a piece, or
  // has waited long enough, and says whether the transfer had paused for want of room and must be
  // resumed.
  Task<HttpResult<bool>> receive_body(std::string& piece);
  // The same without waiting: none when no piece is ready, nor at the end.
  std::optional<bool> take_ready_piece(std::string& piece);
  bool has_ended();

  // For the engine. A transfer whose handle could not be made, or that libcurl refused one of its
  // settings, is not to be started: `setup` says why.
  CURL* handle() const { return handle_.get(); }
  CURLcode setup() const { return setup_; }
  // Wakes a reader that has something to read, and says until when the engine may sleep before
  // it must look again.
  std::optional<Clock::time_point> wake_reader(Clock::time_point now);
  void end(CURLcode result);

 private:
  void set_connection_options();
  void set_request_options(const HttpRequest& request);
  void set_callbacks();
  // Sets an option, keeping the first refusal in `setup_`.
  template <class Value>
  void set(CURLoption option, Value value);

  curl_socket_t open_socket(const curl_sockaddr& address) const;
  bool on_connected();
  bool on_header_line(std::string_view line);
  std::size_t on_body(std::string_view bytes);
  std::optional<bool> take_piece(std::string& piece);  // Under the lock.

  const HttpSettings& settings_;
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> request_headers_;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle_;
  CURLcode setup_ = CURLE_OK;

  // The engine's alone; the head passes to the reader once it is complete.
  bool connected_ = false;
  bool has_news_ = false;
  // When the part of the body that is waiting, too little to wake the reader for, is to be
  // handed over all the same.
  std::optional<Clock::time_point> hand_over_at_;
  std::size_t header_bytes_ = 0;
  HttpHead head_;

  std::mutex mutex_;
  bool head_complete_ = false;
  std::string unread_;
  bool unread_is_due_ = false;  // Read it, however little it is.
  bool paused_ = false;
  std::optional<HttpResult<void>> outcome_;
  Event news_;
};

}  // namespace corvani::detail
