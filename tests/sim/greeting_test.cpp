/*
 * Checks how simulated units answer a UDP "Hello": from which address, whether at all, how late,
 * and to which broadcast. The tests start their units, send through greet and compare the replies
 * with the reply text in the unit's state, or count the datagrams the unit recorded. greet runs a
 * private io_context to its end before it returns, so these checks happen once the whole wait is
 * over.
 */
#include <cstdlib>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <gmock/gmock.h>

#include "sim/sim.h"

namespace corvani::sim {
namespace {

using namespace std::chrono_literals;
namespace asio = boost::asio;
using udp = asio::ip::udp;
using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

constexpr std::uint16_t kGreetingPort = 1956;

// Sends "Hello" and gathers the replies that come within `wait`, with their senders.
std::vector<std::pair<std::string, std::string>> greet(
    const std::string& to, std::chrono::milliseconds wait = 300ms,
    std::chrono::steady_clock::duration* first_after = nullptr) {
  // Taken before the socket exists, so the measured time can only come out longer than the unit's
  // own delay, which suits the lower bound of 150 ms in CanAnswerLate.
  const auto sent = std::chrono::steady_clock::now();
  asio::io_context io;
  udp::socket socket(io, udp::endpoint(udp::v4(), 0));
  // Without this option the system refuses a send to a broadcast address such as 10.9.0.255.
  socket.set_option(asio::socket_base::broadcast(true));
  socket.send_to(asio::buffer(std::string("Hello")),
                 udp::endpoint(asio::ip::make_address_v4(to), kGreetingPort));
  std::vector<std::pair<std::string, std::string>> replies;
  std::array<char, 512> data{};
  udp::endpoint sender;
  // Held in a named function so that the handler can start the next receive. Only one receive is
  // pending at a time, which is why data and sender can be shared between rounds.
  std::function<void()> next = [&] {
    socket.async_receive_from(
        asio::buffer(data), sender, [&](boost::system::error_code error, std::size_t size) {
          if (!error) {
            if (first_after && replies.empty()) {
              *first_after = std::chrono::steady_clock::now() - sent;
            }
            replies.emplace_back(sender.address().to_string(), std::string(data.data(), size));
            next();
          }
        });
  };
  next();
  asio::steady_timer timer(io, wait);
  // Closing the socket aborts the pending receive, whose error ends the chain and lets run return.
  // A call therefore lasts the full wait even when the reply came at once.
  timer.async_wait([&](boost::system::error_code) { socket.close(); });
  io.run();
  return replies;
}

TEST(SimGreeting, AnswersHelloFromItsOwnAddress) {
  Unit unit({.family = Family::b3});
  ASSERT_TRUE(unit.start());
  const auto reply = unit.state().greeting.reply;
  EXPECT_THAT(reply, testing::HasSubstr("Vevidoz B3"));
  EXPECT_THAT(greet("127.0.0.1"), ElementsAre(Pair("127.0.0.1", reply)));
  EXPECT_EQ(unit.datagrams().size(), 1);
  EXPECT_EQ(unit.datagrams()[0].bytes, "Hello");
}

TEST(SimGreeting, CanKeepQuiet) {
  Unit unit({});
  ASSERT_TRUE(unit.start());
  unit.change([](State& state) { state.greeting.answer = false; });
  EXPECT_THAT(greet("127.0.0.1"), ElementsAre());
  // The unit stays silent but still records the Hello, which tells a muted unit from one that
  // heard nothing.
  EXPECT_EQ(unit.datagrams().size(), 1);
}

TEST(SimGreeting, CanAnswerLate) {
  Unit unit({});
  ASSERT_TRUE(unit.start());
  unit.change([](State& state) { state.greeting.delay = 150ms; });
  std::chrono::steady_clock::duration first_after{};
  EXPECT_EQ(greet("127.0.0.1", 2s, &first_after).size(), 1);
  EXPECT_GE(first_after, 150ms);
}

// Discovery broadcasts to the networks it sees; every unit on such a network answers from its own
// address, and only those that were broadcast to.
TEST(SimGreeting, UnitsOnANetworkAnswerItsBroadcast) {
  ASSERT_EQ(std::system("ip link add sims type veth peer name simsb && "
                        "ip addr add 10.9.0.1/24 dev sims && ip addr add 10.9.0.5/24 dev sims && "
                        "ip addr add 10.9.0.6/24 dev sims && ip link set simsb up && "
                        "ip link set sims up"),
            0);
  Unit first({.address = "10.9.0.5"});
  Unit second({.family = Family::b2, .address = "10.9.0.6"});
  Unit elsewhere({.address = "127.0.0.1"});
  ASSERT_TRUE(first.start());
  ASSERT_TRUE(second.start());
  ASSERT_TRUE(elsewhere.start());
  EXPECT_THAT(greet("10.9.0.255"),
              UnorderedElementsAre(Pair("10.9.0.5", first.state().greeting.reply),
                                   Pair("10.9.0.6", second.state().greeting.reply)));
  EXPECT_THAT(greet("10.9.0.5"), ElementsAre(Pair("10.9.0.5", first.state().greeting.reply)));
}

}  // namespace
}  // namespace corvani::sim
