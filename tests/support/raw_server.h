#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/async/task.h"

namespace corvani::test {

// A TCP server on loopback for tests that need to see or shape the bytes of an exchange. Each
// connection runs the handler on a thread of its own; the socket closes when the handler returns.
class RawServer {
 public:
  class Connection {
   public:
    Connection(RawServer& server, int socket, std::size_t number);

    // The next request's head and body, as they arrived; nothing once the client has closed.
    std::optional<std::string> read_request();

    // False once the client has gone.
    bool send(std::string_view bytes);
    // Sends a reply with a Content-Length, so that the connection can be kept.
    void answer(std::string_view body, int status = 200, std::string_view extra_headers = {});

    // Waits for the client to close its end; false when it has not within `limit`.
    bool closed_by_client(Duration limit);

    // 0 for the first connection that the server accepted.
    std::size_t number() const { return number_; }

   private:
    std::optional<std::size_t> read_more();

    RawServer& server_;
    int socket_;
    std::size_t number_;
    std::string unread_;
  };

  using Handler = std::function<void(Connection&)>;
  // Gives the bytes to send for a request, or nothing to close the connection without a word.
  using Responder = std::function<std::optional<std::string>(const std::string& request)>;

  // On an IPv4 address of this machine.
  explicit RawServer(Handler handler, std::uint16_t port = 0, std::string address = "127.0.0.1");
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;
  ~RawServer();

  // A handler that answers every request of a connection in turn.
  static Handler each_request(Responder responder);

  std::uint16_t port() const { return port_; }
  // "http://{address}:{port}" followed by `path`.
  std::string url(std::string_view path = "/") const;

  std::vector<std::string> requests() const;
  // The first line of each request, without its line break.
  std::vector<std::string> request_lines() const;
  std::size_t connections() const;
  // Connections whose handler has returned and whose socket is closed.
  std::size_t finished_connections() const;

 private:
  void accept_all();
  void record(std::string request);

  Handler handler_;
  std::string address_;
  int listener_ = -1;
  std::uint16_t port_ = 0;

  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<int> sockets_;
  std::size_t finished_ = 0;
  std::list<std::thread> threads_;
  std::thread acceptor_;
};

// A reply with a Content-Length and the given status and body. Each extra header line ends in
// "\r\n".
std::string http_reply(std::string_view body, int status = 200,
                       std::string_view extra_headers = {});

// The target of a request line: "GET /a?b HTTP/1.1" gives "/a?b".
std::string request_target(std::string_view request);

// A port on loopback whose connections never complete: its queue of connections is full and
// nobody takes from it, so a connect waits until the client gives up.
class StalledPort {
 public:
  StalledPort();
  StalledPort(const StalledPort&) = delete;
  StalledPort& operator=(const StalledPort&) = delete;
  ~StalledPort();

  std::uint16_t port() const { return port_; }

 private:
  int listener_ = -1;
  int filler_ = -1;
  std::uint16_t port_ = 0;
};

// A port on loopback where nothing listens, so connecting is refused.
std::uint16_t closed_port();

}  // namespace corvani::test
