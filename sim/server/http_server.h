#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <set>
#include <string>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "sim/server/shared.h"

namespace corvani::sim {

// The unit's web server. Runs on the io_context's one thread; call it only from there.
class HttpServer {
 public:
  HttpServer(boost::asio::io_context& io, Shared& shared) : io_(io), shared_(shared) {}

  // Binds and starts accepting; gives the port bound.
  std::expected<std::uint16_t, std::string> listen(const boost::asio::ip::address_v4& address,
                                                   std::uint16_t port);
  // Closes the listener and every connection.
  void close();
  void close_idle();

  struct Connection;

 private:
  boost::asio::awaitable<void> accept(std::shared_ptr<boost::asio::ip::tcp::acceptor> acceptor);
  boost::asio::awaitable<void> serve(std::shared_ptr<Connection> connection);

  boost::asio::io_context& io_;
  Shared& shared_;
  std::shared_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
  std::set<std::shared_ptr<Connection>> connections_;
};

}  // namespace corvani::sim
