#include "helix/discovery/hello.h"

#include <algorithm>
#include <array>
#include <optional>

#include <boost/asio/ip/udp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "base/async/concurrently.h"
#include "base/async/sleep.h"
#include "base/text.h"

namespace corvani::helix {
namespace {

namespace asio = boost::asio;
using udp = asio::ip::udp;

constexpr std::string_view kGreeting = "Hello";
constexpr std::string_view kUnitMark = "Vevidoz";
constexpr std::size_t kLargestAnswer = 512;  // Bytes; a longer datagram is not a unit's.
constexpr std::size_t kAnswerCharacters = 120;
// Anything on the network may answer, and answer for many addresses at once: a flood is taken a
// turn's worth at a time, so that the round still ends on time.
constexpr std::size_t kDatagramsPerTurn = 64;

// Each send is done before the next; a target that cannot be reached is passed over.
Task<void> send_hello(udp::socket& socket, const std::vector<Ipv4Endpoint>& targets) {
  for (const Ipv4Endpoint& target : targets) {
    const udp::endpoint to(asio::ip::address_v4(target.address), target.port);
    boost::system::error_code ignored;
    co_await socket.async_send_to(asio::buffer(kGreeting), to,
                                  asio::redirect_error(asio::use_awaitable, ignored));
  }
}

Task<void> wait_readable(udp::socket& socket) {
  boost::system::error_code ignored;
  co_await socket.async_wait(udp::socket::wait_read,
                             asio::redirect_error(asio::use_awaitable, ignored));
}

// What a round has taken so far.
struct Answers {
  std::vector<HelloReply> replies;
  std::optional<Clock::time_point> first;

  bool has(std::uint32_t sender) const {
    return std::ranges::any_of(replies,
                               [&](const HelloReply& reply) { return reply.sender == sender; });
  }
};

// Takes the datagrams that are waiting, a turn's worth at most, and keeps those that a unit could
// have sent. Past the bound they are still taken from the socket, only to be dropped.
void take_waiting(udp::socket& socket, Answers& answers) {
  // One byte more than a unit's answer may have tells a datagram that was too long.
  std::array<char, kLargestAnswer + 1> buffer{};
  for (std::size_t taken = 0; taken < kDatagramsPerTurn; ++taken) {
    udp::endpoint sender;
    boost::system::error_code error;
    const std::size_t size = socket.receive_from(asio::buffer(buffer), sender, 0, error);
    if (error) {
      return;  // Nothing more is waiting, or the socket failed; the round goes on either way.
    }
    const std::string_view bytes(buffer.data(), size);
    if (size > kLargestAnswer || !sender.address().is_v4() ||
        bytes.find(kUnitMark) == std::string_view::npos) {
      continue;
    }
    const std::uint32_t address = sender.address().to_v4().to_uint();
    if (answers.replies.size() >= kMostHelloAnswers || answers.has(address)) {
      continue;
    }
    const std::string text = to_valid_utf8(bytes);
    answers.replies.push_back(
        HelloReply{address, std::string(first_characters(trim(text), kAnswerCharacters))});
    answers.first = answers.first.value_or(Clock::now());
  }
}

std::optional<udp::socket> open_socket(const asio::any_io_executor& executor) {
  udp::socket socket(executor);
  boost::system::error_code error;
  socket.open(udp::v4(), error);
  if (!error) {
    socket.set_option(udp::socket::broadcast(true), error);
  }
  if (!error) {
    socket.bind(udp::endpoint(asio::ip::address_v4::any(), 0), error);
  }
  if (!error) {
    socket.non_blocking(true, error);
  }
  return error ? std::nullopt : std::optional(std::move(socket));
}

}  // namespace

Task<std::vector<HelloReply>> hello_round(const std::vector<Ipv4Endpoint>& targets,
                                          const HelloTimings& timings) {
  if (targets.empty()) {
    co_return std::vector<HelloReply>{};
  }
  auto socket = open_socket(co_await asio::this_coro::executor);
  if (!socket) {
    co_return std::vector<HelloReply>{};
  }

  const auto start = Clock::now();
  const auto second_greeting = start + timings.second_greeting;
  co_await send_hello(*socket, targets);
  bool greeted_twice = false;
  Answers answers;
  for (;;) {
    auto deadline = start + timings.round;
    if (answers.first) {
      deadline =
          std::min(deadline, std::max(*answers.first, second_greeting) + timings.after_answer);
    }
    const auto now = Clock::now();
    if (now >= deadline) {
      break;
    }
    if (!greeted_twice && now >= second_greeting) {
      greeted_twice = true;
      co_await send_hello(*socket, targets);
      continue;
    }
    const auto until = greeted_twice ? deadline : std::min(deadline, second_greeting);
    if (co_await first_of(wait_readable(*socket), sleep_until(until)) == 0) {
      take_waiting(*socket, answers);
    }
  }
  std::ranges::sort(answers.replies, {}, &HelloReply::sender);  // One reply per sender.
  co_return std::move(answers.replies);
}

}  // namespace corvani::helix
