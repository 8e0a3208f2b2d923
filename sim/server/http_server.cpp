#include "sim/server/http_server.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace corvani::sim {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);
constexpr std::string_view kServerName = "wren-httpd/1.2";
constexpr std::size_t kBodyLimit = 32 * 1024 * 1024;  // a rip's upload with its pictures
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kEndlessLimit = 256 * 1024 * 1024;  // ends a client that never stops reading
constexpr auto kStallCheck = std::chrono::milliseconds(5);

std::string reason(unsigned status) {
  return std::string(http::obsolete_reason(http::int_to_status(status)));
}

std::string head(unsigned status, std::string_view content_type, std::string_view length_field) {
  return fmt::format("HTTP/1.1 {} {}\r\nServer: {}\r\nContent-Type: {}\r\n{}\r\n\r\n", status,
                     reason(status), kServerName, content_type, length_field);
}

std::string chunk(std::string_view data) {
  return fmt::format("{:X}\r\n{}\r\n", data.size(), data);
}

// A JSON text of exactly `bytes` bytes, as long as there are two for its quotes.
std::string json_of_size(std::size_t bytes) {
  if (bytes < 2) {
    return std::string(bytes, '0');
  }
  std::string text(bytes, 'x');
  text.front() = '"';
  text.back() = '"';
  return text;
}

Call call_of(const http::request<http::string_body>& request, std::uint16_t port,
             std::string_view cgi) {
  const auto target = std::string_view(request.target());
  const auto question = target.find('?');
  return {.method = request.method_string(),
          .path = target.substr(0, question),
          .query = Query(question == std::string_view::npos ? std::string_view()
                                                            : target.substr(question + 1)),
          .body = request.body(),
          .port = port,
          .cgi = cgi};
}

}  // namespace

struct HttpServer::Connection {
  Connection(tcp::socket socket, std::uint64_t id) : socket(std::move(socket)), id(id) {}
  tcp::socket socket;
  std::uint64_t id;
  bool idle = true;
};

namespace {

// Holds back what is written until the connection closes, so that the last bytes of a reply and
// the close leave as one: a client never holds the whole reply while the connection still looks
// open to it, and so never sends its next request into a close already on its way. The system
// lets bytes wait so for at most 200 ms.
void hold_until_closed(tcp::socket& socket) {
  const int on = 1;
  setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_CORK, &on, sizeof on);
}

asio::awaitable<bool> write_raw(tcp::socket& socket, const std::string& bytes) {
  const auto [error, written] = co_await asio::async_write(socket, asio::buffer(bytes), kTuple);
  co_return !error;
}

// Reads until the client gives up or the unit closes.
asio::awaitable<void> drain(tcp::socket& socket) {
  std::array<char, 512> sink{};
  for (;;) {
    const auto [error, read] = co_await socket.async_read_some(asio::buffer(sink), kTuple);
    if (error) {
      co_return;
    }
  }
}

// Waits until the unit is told to let stalled replies go on; false when the connection closed
// meanwhile.
asio::awaitable<bool> released(tcp::socket& socket, Shared& shared, std::uint64_t releases) {
  asio::steady_timer timer(socket.get_executor());
  while (socket.is_open()) {
    {
      const std::scoped_lock lock(shared.mutex);
      if (shared.releases > releases) {
        co_return true;
      }
    }
    timer.expires_after(kStallCheck);
    co_await timer.async_wait(kTuple);
  }
  co_return false;
}

std::size_t body_size(const Reply& reply) {
  return reply.generated ? reply.generated->size : reply.body.size();
}

std::string reply_head(const Reply& reply, bool keep) {
  auto fields = fmt::format("Content-Length: {}", body_size(reply));
  if (!reply.location.empty()) {
    fields += "\r\nLocation: " + reply.location;
  }
  if (!keep) {
    fields += "\r\nConnection: close";
  }
  return head(reply.status, reply.content_type, fields);
}

std::string reply_bytes(const Reply& reply, bool keep) {
  return reply_head(reply, keep) + reply.body;
}

// What goes on the wire for one request: the bytes, and what follows them.
struct Plan {
  std::string bytes;
  std::uint64_t releases = 0;     // counted when the request came
  std::optional<Generated> body;  // then this, up to `body_end`, as `bytes` announced it
  std::size_t body_end = 0;
  std::optional<std::size_t> stall_at;  // where the body waits for a release
  bool drain = false;                   // then wait for the client to give up
  bool endless = false;                 // then chunks without end
  bool close = false;                   // then close the connection
};

asio::awaitable<bool> write_body(tcp::socket& socket, Shared& shared, const Plan& plan) {
  for (std::size_t at = 0; at < plan.body_end;) {
    std::size_t count = std::min(kChunk, plan.body_end - at);
    if (plan.stall_at && at == *plan.stall_at &&
        !co_await released(socket, shared, plan.releases)) {
      co_return false;
    }
    if (plan.stall_at && at < *plan.stall_at) {
      count = std::min(count, *plan.stall_at - at);
    }
    const std::string piece = plan.body->bytes(at, count);
    if (!co_await write_raw(socket, piece)) {
      co_return false;
    }
    at += count;
  }
  co_return true;
}

// A reply whose body is made as it goes, or held part of the way, is sent in pieces; any other
// goes in one write with its head.
Plan answer_plan(Reply reply, bool keep, bool close, std::optional<std::size_t> stall_at,
                 std::optional<std::size_t> cut_at) {
  if (!reply.generated && !stall_at) {
    auto bytes = reply_head(reply, keep) + reply.body.substr(0, cut_at.value_or(reply.body.size()));
    return {.bytes = std::move(bytes), .close = close};
  }
  auto body = std::move(reply.generated);
  if (!body) {
    auto text = std::make_shared<const std::string>(std::move(reply.body));
    body = Generated{.size = text->size(), .bytes = [text](std::size_t from, std::size_t count) {
                       return text->substr(from, count);
                     }};
  }
  const std::size_t end = std::min(cut_at.value_or(body->size), body->size);
  return {.bytes = reply_head(reply, keep),
          .body = std::move(body),
          .body_end = end,
          .stall_at = stall_at,
          .close = close};
}

Plan plan_for(const std::optional<Fault>& fault, bool keep, const std::function<Reply()>& answer) {
  const auto page = [&](std::string content_type, std::string body) {
    return Plan{.bytes = reply_bytes(
                    {.content_type = std::move(content_type), .body = std::move(body)}, keep),
                .close = !keep};
  };
  if (!fault) {
    return answer_plan(answer(), keep, !keep, std::nullopt, std::nullopt);
  }
  switch (fault->kind) {
    case Fault::Kind::answer:
    case Fault::Kind::pace:
      return answer_plan(answer(), keep, !keep, std::nullopt, std::nullopt);
    case Fault::Kind::stall:
      return answer_plan(answer(), keep, !keep, fault->size, std::nullopt);
    case Fault::Kind::silent:
      return {.drain = true};
    case Fault::Kind::cut:
      return {.close = true};
    case Fault::Kind::close_after:
      return answer_plan(answer(), keep, true, std::nullopt, std::nullopt);
    case Fault::Kind::status: {
      auto reply = error_page(fault->status_code);
      reply.location = fault->location;
      return {.bytes = reply_bytes(reply, keep), .close = !keep};
    }
    case Fault::Kind::not_json:
      return page("text/html", "<!DOCTYPE html><html><body><p>It works!</p></body></html>");
    case Fault::Kind::cut_short: {
      auto whole = answer();
      const auto half = body_size(whole) / 2;
      return answer_plan(std::move(whole), true, true, std::nullopt, half);
    }
    case Fault::Kind::endless:
      return {.bytes = head(200, "application/json", "Transfer-Encoding: chunked") + chunk("["),
              .endless = true};
    case Fault::Kind::sized: {
      if (fault->length == Fault::Length::announced) {
        return page("application/json", json_of_size(fault->size));
      }
      const auto body = json_of_size(fault->size);
      auto bytes = head(200, "application/json", "Transfer-Encoding: chunked");
      for (std::size_t at = 0; at < body.size(); at += kChunk) {
        bytes += chunk(std::string_view(body).substr(at, kChunk));
      }
      return {.bytes = bytes + chunk(""), .close = !keep};
    }
    case Fault::Kind::body:
      return page("application/json", fault->text);
  }
  return {.close = true};
}

}  // namespace

std::expected<std::uint16_t, std::string> HttpServer::listen(
    const boost::asio::ip::address_v4& address, std::uint16_t port) {
  auto acceptor = std::make_shared<tcp::acceptor>(io_);
  boost::system::error_code error;
  const tcp::endpoint endpoint(address, port);
  acceptor->open(endpoint.protocol(), error);
  if (!error) {
    acceptor->set_option(tcp::acceptor::reuse_address(true), error);
  }
  if (!error) {
    acceptor->bind(endpoint, error);
  }
  if (!error) {
    acceptor->listen(asio::socket_base::max_listen_connections, error);
  }
  if (error) {
    return std::unexpected(
        fmt::format("cannot listen on {}:{}: {}", address.to_string(), port, error.message()));
  }
  const auto bound = acceptor->local_endpoint().port();
  acceptor_ = acceptor;

  asio::co_spawn(io_, accept(std::move(acceptor)), asio::detached);
  return bound;
}

asio::awaitable<void> HttpServer::accept(std::shared_ptr<tcp::acceptor> acceptor) {
  for (;;) {
    auto [error, socket] = co_await acceptor->async_accept(kTuple);
    if (error) {
      if (!acceptor->is_open()) {
        co_return;
      }
      continue;
    }
    std::uint64_t id = 0;
    {
      const std::scoped_lock lock(shared_.mutex);
      id = ++shared_.connections;
    }
    auto connection = std::make_shared<Connection>(std::move(socket), id);
    connections_.insert(connection);
    asio::co_spawn(io_, serve(std::move(connection)), asio::detached);
  }
}

asio::awaitable<void> HttpServer::serve(std::shared_ptr<Connection> connection) {
  auto& socket = connection->socket;
  boost::beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<http::string_body> parser;
    parser.body_limit(kBodyLimit);
    connection->idle = true;
    auto [read_error, read] = co_await http::async_read_header(socket, buffer, parser, kTuple);
    connection->idle = false;
    // A client that asks before it sends a body is told to go on, as a web server does.
    if (!read_error && boost::beast::iequals(parser.get()[http::field::expect], "100-continue")) {
      co_await write_raw(socket, "HTTP/1.1 100 Continue\r\n\r\n");
    }
    if (!read_error && !parser.is_done()) {
      std::tie(read_error, read) = co_await http::async_read(socket, buffer, parser, kTuple);
    }
    if (read_error) {
      if (read_error.category() == http::make_error_code(http::error::bad_target).category() &&
          read_error != http::error::end_of_stream && read_error != http::error::partial_message) {
        co_await write_raw(
            socket, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      }
      break;
    }
    const auto& request = parser.get();
    std::optional<Fault> fault;
    std::uint64_t releases = 0;
    {
      const std::scoped_lock lock(shared_.mutex);
      Request record{.connection = connection->id,
                     .received = std::chrono::steady_clock::now(),
                     .method = std::string(request.method_string()),
                     .target = std::string(request.target()),
                     .body = request.body()};
      for (const auto& field : request) {
        record.headers.emplace_back(field.name_string(), field.value());
      }
      if (shared_.record_file) {
        shared_.record_file << record.target << '\n' << std::flush;
      }
      keep(shared_.requests, std::move(record));
      fault = take_fault(shared_.faults, request.target());
      releases = shared_.releases;
    }
    shared_.recorded.notify_all();

    if (fault && fault->delay.count() > 0) {
      asio::steady_timer timer(io_, fault->delay);
      co_await timer.async_wait(kTuple);
      if (!socket.is_open()) {
        break;
      }
    }
    const bool keep_alive = request.keep_alive();
    boost::system::error_code ignored;
    const auto port = socket.local_endpoint(ignored).port();
    auto plan = plan_for(fault, keep_alive, [&] {
      const std::scoped_lock lock(shared_.mutex);
      return shared_.router.route(shared_.state, call_of(request, port, shared_.cgi));
    });
    plan.releases = releases;
    if (plan.close) {
      hold_until_closed(socket);
    }
    bool open = co_await write_raw(socket, plan.bytes);
    if (open && plan.body) {
      open = co_await write_body(socket, shared_, plan);
    }
    if (plan.drain) {
      co_await drain(socket);
      open = false;
    }
    if (plan.endless) {
      const auto piece = chunk(std::string(kChunk - 1, ' ') + "1,");
      for (std::size_t sent = 0; open && sent < kEndlessLimit; sent += piece.size()) {
        open = co_await write_raw(socket, piece);
      }
      open = false;
    }
    const bool go_on = open && !plan.close;
    if (!go_on) {
      break;
    }
  }
  boost::system::error_code ignored;
  socket.shutdown(tcp::socket::shutdown_both, ignored);
  socket.close(ignored);
  connections_.erase(connection);
}

void HttpServer::close() {
  boost::system::error_code ignored;
  if (acceptor_) {
    acceptor_->close(ignored);
    acceptor_.reset();
  }
  for (const auto& connection : connections_) {
    connection->socket.shutdown(tcp::socket::shutdown_both, ignored);
    connection->socket.close(ignored);
  }
}

void HttpServer::close_idle() {
  boost::system::error_code ignored;
  for (const auto& connection : connections_) {
    if (connection->idle) {
      connection->socket.shutdown(tcp::socket::shutdown_both, ignored);
      connection->socket.close(ignored);
    }
  }
}

}  // namespace corvani::sim
