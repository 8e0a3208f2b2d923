/*
 * Runs one HTTP exchange between libcurl, whose callbacks fire on the engine's thread, and a
 * coroutine that reads the reply. The constructor turns settings and request into curl options;
 * header lines then build `head_`, body bytes gather in `unread_`, and `end` records the outcome.
 * The engine calls `wake_reader` to turn gathered news into a wake-up, and the reader then looks
 * at the shared state under `mutex_`. `receive_head` goes first and once, then `receive_body`
 * until it fails or leaves the piece empty.
 */
#include "base/http/transfer.h"

#include <cstring>

#include <boost/asio/ip/tcp.hpp>

#include "base/text.h"
#include "base/try.h"

namespace corvani::detail {
namespace {

constexpr std::size_t kReadAheadBytes = 1024 * 1024;
// A body that comes fast is handed to the reader in pieces of this much, so that each wake-up of
// the reader, and whatever it does with a piece, is worth its cost. What comes slowly is handed
// over once it has waited `kGatherTime`.
constexpr std::size_t kPieceBytes = 256 * 1024;
constexpr auto kGatherTime = 2ms;
constexpr long kSocketReadBytes = 256 * 1024;
constexpr std::size_t kMaxHeaderBytes = 256 * 1024;

HttpTransfer& self(void* data) { return *static_cast<HttpTransfer*>(data); }

long milliseconds(Duration duration) { return static_cast<long>(duration.count()); }

std::string ip_of(const curl_sockaddr& address) {
  boost::asio::ip::tcp::endpoint endpoint;
  std::memcpy(endpoint.data(), &address.addr,
              std::min<std::size_t>(address.addrlen, endpoint.capacity()));
  return endpoint.address().to_string();
}

}  // namespace

// `request` may go once this returns, since what is kept of it is copied, but `settings` must
// outlive the transfer. The handle is declared after the header list, so it is destroyed first and
// never points to a freed list.
HttpTransfer::HttpTransfer(const HttpSettings& settings, const HttpRequest& request)
    : settings_(settings),
      request_headers_(nullptr, curl_slist_free_all),
      handle_(curl_easy_init(), curl_easy_cleanup),
      head_{.url = escape_for_request_line(request.url)} {
  if (!handle_) {
    setup_ = CURLE_FAILED_INIT;
    return;
  }
  set_connection_options();
  set_request_options(request);
  set_callbacks();
}

// The value goes through a C variadic call, so its type must be the one libcurl reads for that
// option: hence the `long` casts and the callbacks held in typed pointers.
template <class Value>
void HttpTransfer::set(CURLoption option, Value value) {
  const CURLcode result = curl_easy_setopt(handle(), option, value);
  if (setup_ == CURLE_OK) {
    setup_ = result;
  }
}

void HttpTransfer::set_connection_options() {
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  // HTTP/2 cannot be paused without buffering the rest of the stream.
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // A null CAPATH keeps libcurl's default certificate folder from being consulted beside the given
  // file.
  if (settings_.certificate_authorities) {
    // libcurl keeps a copy of the text.
    set(CURLOPT_CAINFO, path_to_utf8(*settings_.certificate_authorities).c_str());
    set(CURLOPT_CAPATH, nullptr);
  } else {
    set(CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
  }
  set(CURLOPT_NOSIGNAL, 1L);
  // Without this, ending a transfer waits for a name look-up that is still under way.
  set(CURLOPT_QUICK_EXIT, 1L);
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  set(CURLOPT_BUFFERSIZE, kSocketReadBytes);
  // The engine drops idle connections on time; this covers those kept while others are busy.
  set(CURLOPT_MAXAGE_CONN,
      static_cast<long>(std::chrono::ceil<std::chrono::seconds>(settings_.idle_time).count()));
  if (settings_.idle_connections == 0) {
    set(CURLOPT_FORBID_REUSE, 1L);
  }
  if (settings_.connect_timeout) {
    set(CURLOPT_CONNECTTIMEOUT_MS, milliseconds(*settings_.connect_timeout));
  }
  if (!settings_.use_system_proxy || settings_.address_filter) {
    set(CURLOPT_PROXY, "");
  }
}

void HttpTransfer::set_request_options(const HttpRequest& request) {
  set(CURLOPT_URL, head_.url.c_str());
  set(CURLOPT_PATH_AS_IS, 1L);
  set(CURLOPT_USERAGENT, settings_.user_agent.c_str());
  set(CURLOPT_TIMEOUT_MS, milliseconds(request.timeout.value_or(settings_.timeout)));
  // The size has to be set before COPYPOSTFIELDS, which copies that many bytes; otherwise libcurl
  // would measure the body up to its first zero byte.
  if (request.method == HttpMethod::head) {
    set(CURLOPT_NOBODY, 1L);
  } else if (request.method == HttpMethod::post) {
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    set(CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  }

  // An empty "Expect" keeps libcurl from asking leave before it sends a long body.
  request_headers_.reset(curl_slist_append(nullptr, "Expect:"));
  bool headers_whole = request_headers_ != nullptr;
  for (const auto& [name, value] : request.headers) {
    headers_whole =
        headers_whole &&
        curl_slist_append(request_headers_.get(),
                          std::string(name).append(": ").append(value).c_str()) != nullptr;
  }
  if (!headers_whole) {
    setup_ = CURLE_OUT_OF_MEMORY;
  }
  set(CURLOPT_HTTPHEADER, request_headers_.get());
}

void HttpTransfer::set_callbacks() {
  if (settings_.address_filter) {
    set(CURLOPT_OPENSOCKETDATA, this);
    const curl_opensocket_callback open = [](void* data, curlsocktype, curl_sockaddr* address) {
      return self(data).open_socket(*address);
    };
    set(CURLOPT_OPENSOCKETFUNCTION, open);
  }

  const curl_prereq_callback connected = [](void* data, char*, char*, int, int) {
    return self(data).on_connected() ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
  };
  set(CURLOPT_PREREQDATA, this);
  set(CURLOPT_PREREQFUNCTION, connected);

  const curl_write_callback header = [](char* bytes, std::size_t, std::size_t size, void* data) {
    return self(data).on_header_line({bytes, size}) ? size : 0;
  };
  set(CURLOPT_HEADERDATA, this);
  set(CURLOPT_HEADERFUNCTION, header);

  const curl_write_callback body = [](char* bytes, std::size_t, std::size_t size, void* data) {
    return self(data).on_body({bytes, size});
  };
  set(CURLOPT_WRITEDATA, this);
  set(CURLOPT_WRITEFUNCTION, body);
}

curl_socket_t HttpTransfer::open_socket(const curl_sockaddr& address) const {
  if (!settings_.address_filter(ip_of(address))) {
    return CURL_SOCKET_BAD;
  }
  return ::socket(address.family, address.socktype, address.protocol);
}

// Called just before the request goes out, so a second call means that it is about to be resent.
bool HttpTransfer::on_connected() {
  // The first call finds false and lets the request go; a second finds true and aborts unless
  // resending is allowed. `end` reads the same flag to fill `while_connecting`.
  const bool resending = std::exchange(connected_, true);
  return !resending || settings_.resend_on_dead_connection;
}

bool HttpTransfer::on_header_line(std::string_view line) {
  const std::lock_guard lock(mutex_);
  header_bytes_ += line.size();
  if (head_complete_) {
    // Trailers are of no interest.
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    // Splits at the first colon only, so `Via: a:80` keeps the value `a:80`. A status line such as
    // `HTTP/1.1 200 OK` has no colon and is not blank, so it falls through.
    head_.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
  } else if (trim(line).empty()) {
    // A blank line ends a head. After a 1xx reply the real one is still to come, so for 103 the
    // headers are dropped, while 200 completes the head and makes news.
    long status = 0;
    curl_easy_getinfo(handle(), CURLINFO_RESPONSE_CODE, &status);
    head_.status = static_cast<std::uint16_t>(status);
    head_complete_ = has_news_ = status >= 200;
    if (!head_complete_) {
      head_.headers.clear();
    }
  }
  return header_bytes_ <= kMaxHeaderBytes;
}

std::size_t HttpTransfer::on_body(std::string_view bytes) {
  const std::lock_guard lock(mutex_);
  // Tested before appending, so the buffer may pass the limit by one delivery. On a pause libcurl
  // keeps these bytes and delivers them again after the resume, so storing them here would double
  // them.
  if (unread_.size() >= kReadAheadBytes) {
    paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // The clock starts with the first bytes in an empty buffer and later ones do not push it back,
  // so a steady trickle cannot put off the hand-over.
  if (unread_.empty()) {
    hand_over_at_ = Clock::now() + kGatherTime;
  }
  unread_ += bytes;
  if (unread_.size() >= kPieceBytes) {
    has_news_ = true;
  }
  return bytes.size();
}

std::optional<Clock::time_point> HttpTransfer::wake_reader(Clock::time_point now) {
  if (hand_over_at_ && *hand_over_at_ <= now) {
    hand_over_at_.reset();
    const std::lock_guard lock(mutex_);
    // Marks even a few bytes as due, or `take_piece` would refuse them. If the reader has emptied
    // the buffer meanwhile, there is nothing to hand over.
    unread_is_due_ = has_news_ = !unread_.empty();
  }
  if (std::exchange(has_news_, false)) {
    news_.set();
  }
  return hand_over_at_;
}

void HttpTransfer::end(CURLcode result) {
  const std::lock_guard lock(mutex_);
  // Ending well without a complete head still counts as a failure, so `receive_head` can rely on
  // finding an error in any outcome that comes without a head.
  if (result == CURLE_OK && head_complete_) {
    outcome_.emplace();
  } else {
    outcome_ = std::unexpected(HttpFailure{
        .kind = result == CURLE_OPERATION_TIMEDOUT ? HttpFailure::Kind::timeout
                                                   : HttpFailure::Kind::other,
        .while_connecting = !connected_,
        .message = curl_easy_strerror(result == CURLE_OK ? CURLE_WEIRD_SERVER_REPLY : result)});
  }
  news_.set();
}

bool HttpTransfer::has_ended() {
  const std::lock_guard lock(mutex_);
  return outcome_.has_value();
}

Task<HttpResult<HttpHead>> HttpTransfer::receive_head() {
  while (true) {
    co_await news_.wait();
    news_.reset();
    const std::lock_guard lock(mutex_);
    // Asked before the outcome: a transfer that failed in the body still yields its head, and
    // `receive_body` reports the failure.
    if (head_complete_) {
      co_return std::move(head_);
    }
    if (outcome_) {
      co_return std::unexpected(outcome_->error());
    }
  }
}

std::optional<bool> HttpTransfer::take_piece(std::string& piece) {
  // 300 KiB make a piece at once, 10 KiB only when they are due or the transfer has ended.
  if (unread_.size() < kPieceBytes && (unread_.empty() || !(unread_is_due_ || outcome_))) {
    return std::nullopt;
  }
  piece.clear();
  piece.swap(unread_);
  unread_is_due_ = false;
  return std::exchange(paused_, false);
}

std::optional<bool> HttpTransfer::take_ready_piece(std::string& piece) {
  const std::lock_guard lock(mutex_);
  return take_piece(piece);
}

Task<HttpResult<bool>> HttpTransfer::receive_body(std::string& piece) {
  piece.clear();
  while (true) {
    // Reset before looking, so that news arriving after the look ends the wait at once. A reset
    // after the look could wipe out that news and leave the reader asleep.
    news_.reset();
    {
      const std::lock_guard lock(mutex_);
      if (const auto was_paused = take_piece(piece)) {
        co_return *was_paused;
      }
      // Reached only with an empty buffer, so bytes received before a failure go to the reader
      // first.
      if (outcome_) {
        CO_TRY(*outcome_);
        co_return false;
      }
    }
    co_await news_.wait();
  }
}

}  // namespace corvani::detail
