/*
 * Runs a TCP server whose acceptor thread starts one thread for each connection, and that thread
 * runs the handler. A connection gathers bytes in a buffer, cuts whole requests out of it and
 * records them with the server before the handler gets them. `mutex_` guards the records, the open
 * sockets and the count of finished ones, since tests read them while handlers run. The destructor
 * ends the acceptor first, then the connections. The remaining functions build replies and make
 * ports that refuse or stall a connect.
 */
#include "support/raw_server.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include <arpa/inet.h>
#include <fmt/core.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/text.h"

namespace corvani::test {
namespace {

constexpr std::size_t kReadBytes = 64 * 1024;

// Reads `errno`, so call it before anything else can change that.
[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

sockaddr* generic(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

// Gives the socket and the port that it was bound to.
std::pair<int, std::uint16_t> listen_on(std::uint16_t port, int backlog,
                                        const std::string& ip = "127.0.0.1") {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address = loopback(port);
  if (::inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) {
    throw std::invalid_argument("not an IPv4 address: " + ip);
  }
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, generic(address), length) != 0 ||
      ::listen(listener, backlog) != 0 || ::getsockname(listener, generic(address), &length) != 0) {
    fail("listen");
  }
  // With port 0 the kernel picks a free port, which getsockname has written into `address` in
  // network byte order.
  return {listener, ntohs(address.sin_port)};
}

int connect_to(std::uint16_t port) {
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(port);
  if (client < 0 || ::connect(client, generic(address), sizeof address) != 0) {
    fail("connect");
  }
  return client;
}

std::optional<std::size_t> content_length(std::string_view head) {
  for (const std::string_view line : split(head, '\n')) {
    const auto colon = line.find(':');
    if (colon != std::string_view::npos &&
        equals_ignoring_ascii_case(trim(line.substr(0, colon)), "Content-Length")) {
      return parse_unsigned(trim(line.substr(colon + 1)));
    }
  }
  return std::nullopt;
}

}  // namespace

RawServer::Connection::Connection(RawServer& server, int socket, std::size_t number)
    : server_(server), socket_(socket), number_(number) {}

// Blocks until bytes come and adds them to `unread_`. A close by the peer and a failed read both
// give nothing, so callers treat either as the end.
std::optional<std::size_t> RawServer::Connection::read_more() {
  char bytes[kReadBytes];
  const auto count = ::recv(socket_, bytes, sizeof bytes, 0);
  if (count <= 0) {
    return std::nullopt;
  }
  unread_.append(bytes, static_cast<std::size_t>(count));
  return static_cast<std::size_t>(count);
}

std::optional<std::string> RawServer::Connection::read_request() {
  std::size_t end = 0;
  while ((end = unread_.find("\r\n\r\n")) == std::string::npos) {
    if (!read_more()) {
      return std::nullopt;
    }
  }
  // The 4 is the blank line's "\r\n\r\n"; without a Content-Length there is no body. With `end` at
  // 40 and a length of 10, `whole` is 54.
  const std::size_t whole = end + 4 + content_length(unread_.substr(0, end)).value_or(0);
  while (unread_.size() < whole) {
    if (!read_more()) {
      return std::nullopt;
    }
  }
  std::string request = unread_.substr(0, whole);
  // Bytes past this request stay for the next call, as when a client sends two requests at once.
  unread_.erase(0, whole);
  server_.record(request);
  return request;
}

bool RawServer::Connection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // The kernel may take only part of the bytes, so the loop sends the rest. MSG_NOSIGNAL makes a
    // write to a closed connection fail here instead of raising SIGPIPE, which would end the test
    // process.
    const auto count = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

void RawServer::Connection::answer(std::string_view body, int status,
                                   std::string_view extra_headers) {
  send(http_reply(body, status, extra_headers));
}

bool RawServer::Connection::closed_by_client(Duration limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    pollfd ready{.fd = socket_, .events = POLLIN};
    // Rounded up, so that a last fraction does not become a timeout of 0 and make the loop spin.
    const auto left = std::chrono::ceil<Duration>(deadline - Clock::now());
    // Bytes that arrive meanwhile are no close: `read_more` keeps them for a later `read_request`,
    // and the wait goes on.
    if (::poll(&ready, 1, static_cast<int>(left.count())) > 0 && !read_more()) {
      return true;
    }
  }
  return false;
}

RawServer::RawServer(Handler handler, std::uint16_t port, std::string address)
    : handler_(std::move(handler)), address_(std::move(address)) {
  std::tie(listener_, port_) = listen_on(port, SOMAXCONN, address_);
  // Started last, because the thread uses the listener and the handler at once.
  acceptor_ = std::thread([this] { accept_all(); });
}

RawServer::~RawServer() {
  ::shutdown(listener_, SHUT_RDWR);
  // The shutdown makes the blocked accept4 fail, which ends the acceptor. The descriptor is closed
  // only after the join, so its number cannot be reused while the acceptor still has it.
  acceptor_.join();
  ::close(listener_);
  {
    // Shutting the sockets down wakes handlers that wait in recv. The lock is released before the
    // joins, because each thread needs it to finish.
    const std::lock_guard lock(mutex_);
    for (const int socket : sockets_) {
      ::shutdown(socket, SHUT_RDWR);
    }
  }
  // No thread is added now that the acceptor has ended.
  for (auto& thread : threads_) {
    thread.join();
  }
}

void RawServer::accept_all() {
  while (true) {
    const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) {
      return;
    }
    const std::lock_guard lock(mutex_);
    // Open and finished connections together are all those accepted so far: with 2 open and 3
    // finished, the next is number 5.
    const std::size_t number = sockets_.size() + finished_;
    sockets_.push_back(socket);
    threads_.emplace_back([this, socket, number] {
      Connection connection(*this, socket, number);
      handler_(connection);
      const std::lock_guard ended(mutex_);
      // Removed and closed under one lock, so the destructor cannot shut down a descriptor number
      // that has since gone to something else.
      std::erase(sockets_, socket);
      ::close(socket);
      ++finished_;
    });
  }
}

RawServer::Handler RawServer::each_request(Responder responder) {
  // The threads of all connections share this one responder, so any state it changes needs its own
  // guard.
  return [responder = std::move(responder)](Connection& connection) {
    while (const auto request = connection.read_request()) {
      const auto reply = responder(*request);
      if (!reply) {
        return;
      }
      connection.send(*reply);
    }
  };
}

std::string RawServer::url(std::string_view path) const {
  return fmt::format("http://{}:{}{}", address_, port_, path);
}

void RawServer::record(std::string request) {
  const std::lock_guard lock(mutex_);
  requests_.push_back(std::move(request));
}

std::vector<std::string> RawServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> RawServer::request_lines() const {
  std::vector<std::string> lines;
  for (const auto& request : requests()) {
    lines.emplace_back(request.substr(0, request.find("\r\n")));
  }
  return lines;
}

std::size_t RawServer::connections() const {
  const std::lock_guard lock(mutex_);
  return sockets_.size() + finished_;
}

std::size_t RawServer::finished_connections() const {
  const std::lock_guard lock(mutex_);
  return finished_;
}

std::string http_reply(std::string_view body, int status, std::string_view extra_headers) {
  // The "\r\n" after the extra headers is the blank line that ends the head, which is why each of
  // them must bring its own line break.
  return fmt::format("HTTP/1.1 {} Whatever\r\nContent-Length: {}\r\n{}\r\n{}", status, body.size(),
                     extra_headers, body);
}

std::string request_target(std::string_view request) {
  const auto line = request.substr(0, request.find("\r\n"));
  const auto pieces = split(line, ' ');
  return pieces.size() == 3 ? std::string(pieces[1]) : std::string();
}

StalledPort::StalledPort() {
  std::tie(listener_, port_) = listen_on(0, 0);
  // With a backlog of none, this one connection fills the queue, and later ones are not let in.
  filler_ = connect_to(port_);
}

StalledPort::~StalledPort() {
  ::close(filler_);
  ::close(listener_);
}

std::uint16_t closed_port() {
  // The kernel chose a free port; once its listener is closed, a connect there is refused.
  const auto [listener, port] = listen_on(0, 1);
  ::close(listener);
  return port;
}

}  // namespace corvani::test
