#pragma once

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvani::test {

// A hostile device on a test network. To the first greeting that reaches it, it answers as a unit
// would, once for each of `senders` in turn, forging the sender of each datagram, a few at a time
// so that the network between keeps up. Made inside a host of the network, it answers from there.
class GreetingFlood {
 public:
  explicit GreetingFlood(std::vector<std::uint32_t> senders)
      : greetings_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)),
        forger_(socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_RAW)),
        senders_(std::move(senders)) {
    sockaddr_in own{.sin_family = AF_INET, .sin_port = htons(kGreetingPort)};
    const timeval tick{.tv_sec = 0, .tv_usec = 10'000};
    setsockopt(greetings_, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
    if (forger_ < 0 || bind(greetings_, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) {
      ADD_FAILURE() << "Could not set the flood up: " << std::strerror(errno);
    }
    thread_ = std::jthread([this](const std::stop_token& stop) { serve(stop); });
  }
  ~GreetingFlood() {
    thread_.request_stop();
    thread_.join();
    close(greetings_);
    close(forger_);
  }
  GreetingFlood(const GreetingFlood&) = delete;
  GreetingFlood& operator=(const GreetingFlood&) = delete;

  // Whether it has answered for every sender, and how many of them it could send.
  bool done() const { return done_; }
  int sent() const { return sent_; }

 private:
  static constexpr std::uint16_t kGreetingPort = 1956;
  static constexpr std::string_view kAnswer = "Vevidoz Helix";
  static constexpr int kBurst = 32;

  void serve(const std::stop_token& stop) {
    std::array<char, 64> buffer{};
    sockaddr_in greeter{};
    for (;;) {
      if (stop.stop_requested()) {
        return;
      }
      socklen_t size = sizeof greeter;
      const auto received = recvfrom(greetings_, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&greeter), &size);
      if (received == 5 && std::string_view(buffer.data(), 5) == "Hello") {
        break;
      }
    }
    for (std::size_t i = 0; i < senders_.size() && !stop.stop_requested(); ++i) {
      // A machine under load may be short of buffers for a moment: the answer waits for them.
      bool sent = send_as(senders_[i], greeter);
      for (int tries = 0; !sent && (errno == ENOBUFS || errno == EAGAIN) && tries < 100; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sent = send_as(senders_[i], greeter);
      }
      sent_ += sent ? 1 : 0;
      if ((i + 1) % kBurst == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    done_ = true;
  }

  // The kernel fills in the length and the checksum of the address header; a datagram's own
  // checksum may be left out.
  bool send_as(std::uint32_t sender, const sockaddr_in& to) const {
    std::array<char, sizeof(iphdr) + sizeof(udphdr) + kAnswer.size()> packet{};
    iphdr address{};
    address.version = 4;
    address.ihl = sizeof(iphdr) / 4;
    address.ttl = 64;
    address.protocol = IPPROTO_UDP;
    address.saddr = htonl(sender);
    address.daddr = to.sin_addr.s_addr;
    udphdr datagram{};
    datagram.source = htons(kGreetingPort);
    datagram.dest = to.sin_port;
    datagram.len = htons(static_cast<std::uint16_t>(sizeof(udphdr) + kAnswer.size()));
    std::memcpy(packet.data(), &address, sizeof address);
    std::memcpy(packet.data() + sizeof address, &datagram, sizeof datagram);
    kAnswer.copy(packet.data() + sizeof address + sizeof datagram, kAnswer.size());
    return sendto(forger_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                  sizeof to) > 0;
  }

  int greetings_;
  int forger_;
  std::vector<std::uint32_t> senders_;
  std::atomic<int> sent_ = 0;
  std::atomic<bool> done_ = false;
  std::jthread thread_;
};

}  // namespace corvani::test
