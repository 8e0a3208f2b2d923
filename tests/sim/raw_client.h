#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace corvani::test {

// A TCP connection that sends bytes as they are and reads what comes back, for checking what the
// simulated units put on the wire. Every read gives up after a short while.
class RawConnection {
 public:
  RawConnection(const std::string& address, std::uint16_t port);
  ~RawConnection();

  void send(const std::string& bytes);
  // Reads until `bytes` have come, the peer closes or the wait ends.
  std::string read(std::size_t bytes, std::chrono::milliseconds wait = std::chrono::seconds(5));
  // Reads one whole reply with a Content-Length.
  std::string read_reply();
  bool closed_by_peer(std::chrono::milliseconds wait = std::chrono::seconds(5));

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct RawReply {
  unsigned status = 0;
  std::string head;
  std::string body;
};

RawReply parse_reply(const std::string& bytes);

// GET on a fresh connection that closes after the reply.
RawReply get(const std::string& address, std::uint16_t port, const std::string& target);

}  // namespace corvani::test
