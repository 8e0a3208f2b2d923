#include "sim/server/greeter.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace corvani::sim {
namespace {

namespace asio = boost::asio;
using udp = asio::ip::udp;

constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);
constexpr std::string_view kHello = "Hello";
constexpr std::size_t kDatagramLimit = 2048;

in_addr ipv4_of(const sockaddr& address) {
  sockaddr_in ipv4{};
  std::memcpy(&ipv4, &address, sizeof ipv4);
  return ipv4.sin_addr;
}

// Whether a datagram for `destination` was broadcast to a unit at `own`: to all, or to the network
// that `own` is on.
bool is_broadcast_to(in_addr destination, in_addr own) {
  if (destination.s_addr == htonl(INADDR_BROADCAST)) {
    return true;
  }
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) {
    return false;
  }
  bool found = false;
  for (const auto* entry = interfaces; entry && !found; entry = entry->ifa_next) {
    // The network's broadcast address follows from the mask, whether or not one was set.
    if (entry->ifa_addr && entry->ifa_netmask && entry->ifa_addr->sa_family == AF_INET &&
        ipv4_of(*entry->ifa_addr).s_addr == own.s_addr) {
      found = (own.s_addr | ~ipv4_of(*entry->ifa_netmask).s_addr) == destination.s_addr;
    }
  }
  freeifaddrs(interfaces);
  return found;
}

struct Received {
  std::string bytes;
  udp::endpoint sender;
  in_addr destination{};
};

// One datagram with the address it was sent to, which only recvmsg tells.
std::optional<Received> receive(int descriptor) {
  std::array<char, kDatagramLimit> data{};
  std::array<char, CMSG_SPACE(sizeof(in_pktinfo))> control{};
  sockaddr_in sender{};
  iovec piece{.iov_base = data.data(), .iov_len = data.size()};
  msghdr message{};
  message.msg_name = &sender;
  message.msg_namelen = sizeof sender;
  message.msg_iov = &piece;
  message.msg_iovlen = 1;
  message.msg_control = control.data();
  message.msg_controllen = control.size();
  const auto length = recvmsg(descriptor, &message, MSG_DONTWAIT);
  if (length < 0) {
    return std::nullopt;
  }
  Received received{.bytes = std::string(data.data(), static_cast<std::size_t>(length))};
  received.sender =
      udp::endpoint(asio::ip::address_v4(ntohl(sender.sin_addr.s_addr)), ntohs(sender.sin_port));
  for (auto* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
      in_pktinfo info{};
      std::memcpy(&info, CMSG_DATA(header), sizeof info);
      received.destination = info.ipi_addr;
    }
  }
  return received;
}

std::expected<std::shared_ptr<udp::socket>, std::string> bind(asio::io_context& io,
                                                              const udp::endpoint& endpoint) {
  auto socket = std::make_shared<udp::socket>(io);
  boost::system::error_code error;
  socket->open(udp::v4(), error);
  if (!error) {
    socket->set_option(asio::socket_base::reuse_address(true), error);
  }
  if (!error) {
    socket->bind(endpoint, error);
  }
  if (error) {
    return std::unexpected(fmt::format("cannot bind UDP {}:{}: {}", endpoint.address().to_string(),
                                       endpoint.port(), error.message()));
  }
  const int on = 1;
  setsockopt(socket->native_handle(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
  return socket;
}

}  // namespace

std::expected<void, std::string> Greeter::open(const asio::ip::address_v4& address,
                                               std::uint16_t port) {
  auto own = bind(io_, udp::endpoint(address, port));
  if (!own) {
    return std::unexpected(own.error());
  }
  auto any = bind(io_, udp::endpoint(asio::ip::address_v4::any(), port));
  if (!any) {
    return std::unexpected(any.error());
  }
  own_ = *own;
  any_ = *any;
  asio::co_spawn(io_, listen(own_, false), asio::detached);
  asio::co_spawn(io_, listen(any_, true), asio::detached);
  return {};
}

void Greeter::close() {
  boost::system::error_code ignored;
  for (auto* socket : {&own_, &any_}) {
    if (*socket) {
      (*socket)->close(ignored);
      socket->reset();
    }
  }
}

asio::awaitable<void> Greeter::answer(std::shared_ptr<Socket> socket, Greeting greeting,
                                      udp::endpoint to) {
  if (greeting.delay.count() > 0) {
    asio::steady_timer timer(io_, greeting.delay);
    co_await timer.async_wait(kTuple);
  }
  if (socket->is_open()) {
    boost::system::error_code ignored;
    socket->send_to(asio::buffer(greeting.reply), to, 0, ignored);
  }
}

asio::awaitable<void> Greeter::listen(std::shared_ptr<Socket> socket, bool broadcasts) {
  const auto own = own_;
  const in_addr own_address{.s_addr = htonl(own->local_endpoint().address().to_v4().to_uint())};
  for (;;) {
    const auto [error] = co_await socket->async_wait(udp::socket::wait_read, kTuple);
    if (error || !socket->is_open()) {
      co_return;
    }
    const auto received = receive(socket->native_handle());
    if (!received || (broadcasts && !is_broadcast_to(received->destination, own_address))) {
      continue;
    }
    std::optional<Greeting> greeting;
    {
      const std::scoped_lock lock(shared_.mutex);
      keep(shared_.datagrams,
           Datagram{.sender = received->sender.address().to_string(), .bytes = received->bytes});
      if (received->bytes == kHello && shared_.state.greeting.answer) {
        greeting = shared_.state.greeting;
      }
    }
    shared_.recorded.notify_all();
    if (greeting) {
      asio::co_spawn(io_, answer(own, *greeting, received->sender), asio::detached);
    }
  }
}

}  // namespace corvani::sim
