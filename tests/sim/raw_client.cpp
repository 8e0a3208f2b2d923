/*
 * Gives tests a blocking TCP client on top of asynchronous reads, so that a read can end on a byte
 * count, on the peer's close or on a timeout. Bytes that arrive beyond what was asked for stay in
 * pending and are served first by the next read. read_reply, closed_by_peer and get all build on
 * read, and parse_reply splits the collected bytes.
 */
#include "raw_client.h"

#include <array>
#include <functional>
#include <limits>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

namespace corvani::test {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct RawConnection::Impl {
  asio::io_context io;
  tcp::socket socket{io};
  std::string pending;
  // Set on any read error except a cancel, and never cleared; later reads then return only what is
  // still pending.
  bool eof = false;
};

RawConnection::RawConnection(const std::string& address, std::uint16_t port)
    : impl_(std::make_unique<Impl>()) {
  impl_->socket.connect(tcp::endpoint(asio::ip::make_address_v4(address), port));
}

RawConnection::~RawConnection() = default;

void RawConnection::send(const std::string& bytes) {
  asio::write(impl_->socket, asio::buffer(bytes));
}

std::string RawConnection::read(std::size_t bytes, std::chrono::milliseconds wait) {
  auto& io = impl_->io;
  asio::steady_timer timer(io, wait);
  bool waiting = true;
  std::array<char, 65536> piece{};
  // Checks what is pending before it touches the socket, so a read that is already satisfied does
  // not wait for the network.
  std::function<void()> more = [&] {
    if (impl_->pending.size() >= bytes || impl_->eof) {
      waiting = false;
      timer.cancel();
      return;
    }
    impl_->socket.async_read_some(asio::buffer(piece),
                                  [&](boost::system::error_code error, std::size_t read) {
                                    impl_->pending.append(piece.data(), read);
                                    // The timeout cancels the receive with operation_aborted,
                                    // which says nothing about the peer and must not count as its
                                    // close.
                                    if (error && error != asio::error::operation_aborted) {
                                      impl_->eof = true;
                                    }
                                    if (waiting) {
                                      more();
                                    }
                                  });
  };
  timer.async_wait([&](boost::system::error_code error) {
    if (!error && waiting) {
      waiting = false;
      impl_->socket.cancel();
    }
  });
  more();
  // The context stops when a run has used up its work, so each read after the first needs a
  // restart.
  io.restart();
  io.run();
  const auto taken = std::min(bytes, impl_->pending.size());
  auto result = impl_->pending.substr(0, taken);
  impl_->pending.erase(0, taken);
  return result;
}

std::string RawConnection::read_reply() {
  std::string bytes;
  while (bytes.find("\r\n\r\n") == std::string::npos) {
    // Takes the head byte by byte so that the body stays in pending for the counted read. An empty
    // piece means close or timeout, and the partial head is returned.
    const auto piece = read(1);
    if (piece.empty()) {
      return bytes;
    }
    bytes += piece;
  }
  const auto head_end = bytes.find("\r\n\r\n") + 4;
  const auto field = bytes.find("Content-Length: ");
  if (field == std::string::npos || field > head_end) {
    return bytes;
  }
  // The 16 skips "Content-Length: ", and stoul stops at the line's end.
  const auto length = std::stoul(bytes.substr(field + 16));
  return bytes + read(length);
}

bool RawConnection::closed_by_peer(std::chrono::milliseconds wait) {
  // No reply reaches this size, so the read ends only on close or timeout. Whatever arrives
  // meanwhile is lost to the caller.
  read(std::numeric_limits<std::size_t>::max(), wait);
  return impl_->eof;
}

RawReply parse_reply(const std::string& bytes) {
  RawReply reply;
  const auto head_end = bytes.find("\r\n\r\n");
  reply.head = bytes.substr(0, head_end);
  if (head_end != std::string::npos) {
    reply.body = bytes.substr(head_end + 4);
  }
  if (bytes.starts_with("HTTP/1.1 ")) {
    // "HTTP/1.1 200 OK" has its code at offset 9, three digits long. Any other start leaves the
    // status at 0.
    reply.status = static_cast<unsigned>(std::stoul(bytes.substr(9, 3)));
  }
  return reply;
}

RawReply get(const std::string& address, std::uint16_t port, const std::string& target) {
  RawConnection connection(address, port);
  connection.send("GET " + target + " HTTP/1.1\r\nHost: " + address + ":" + std::to_string(port) +
                  "\r\nConnection: close\r\n\r\n");
  return parse_reply(connection.read(std::numeric_limits<std::size_t>::max()));
}

}  // namespace corvani::test
