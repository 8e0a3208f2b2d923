#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include "sim/server/shared.h"

namespace corvani::sim {

// Answers the greeting "Hello": sent to the unit's own address, or broadcast to a network it is on.
// Runs on the io_context's one thread.
class Greeter {
 public:
  Greeter(boost::asio::io_context& io, Shared& shared) : io_(io), shared_(shared) {}

  std::expected<void, std::string> open(const boost::asio::ip::address_v4& address,
                                        std::uint16_t port);
  void close();

 private:
  using Socket = boost::asio::ip::udp::socket;
  boost::asio::awaitable<void> listen(std::shared_ptr<Socket> socket, bool broadcasts);
  boost::asio::awaitable<void> answer(std::shared_ptr<Socket> socket, Greeting greeting,
                                      boost::asio::ip::udp::endpoint to);

  boost::asio::io_context& io_;
  Shared& shared_;
  // The reply leaves from the unit's own address, which is how the one who greets learns it.
  std::shared_ptr<Socket> own_;
  // Broadcasts reach only a socket bound to no address in particular; every unit on the machine has
  // one, and each gets its own copy.
  std::shared_ptr<Socket> any_;
};

}  // namespace corvani::sim
