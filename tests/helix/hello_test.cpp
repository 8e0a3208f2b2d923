#include "helix/discovery/hello.h"

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/lan.h"
#include "support/tasks.h"

namespace corvani::helix {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint16_t kTestPort = 41956;
constexpr HelloTimings kTimings{.round = 300ms, .second_greeting = 60ms, .after_answer = 60ms};

std::uint32_t loopback(std::uint8_t last) { return 0x7F000000U | last; }

// Answers each greeting that reaches its address with `answer`, after `delay`, and counts them.
class Responder {
 public:
  Responder(std::uint32_t address, std::string answer, Duration delay = 0ms)
      : socket_(socket(AF_INET, SOCK_DGRAM, 0)), answer_(std::move(answer)), delay_(delay) {
    sockaddr_in own{.sin_family = AF_INET, .sin_port = htons(kTestPort)};
    own.sin_addr.s_addr = htonl(address);
    timeval tick{.tv_sec = 0, .tv_usec = 10'000};
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
    if (bind(socket_, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) {
      ADD_FAILURE() << "Could not bind the responder";
    }
    thread_ = std::jthread([this](const std::stop_token& stop) { serve(stop); });
  }
  ~Responder() {
    thread_.request_stop();
    thread_.join();
    close(socket_);
  }

  int greetings() const { return greetings_; }

 private:
  void serve(const std::stop_token& stop) {
    std::array<char, 64> buffer{};
    while (!stop.stop_requested()) {
      sockaddr_in sender{};
      socklen_t size = sizeof sender;
      const auto received = recvfrom(socket_, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&sender), &size);
      if (received == 5 && std::string_view(buffer.data(), 5) == "Hello") {
        ++greetings_;
        std::this_thread::sleep_for(delay_);
        sendto(socket_, answer_.data(), answer_.size(), 0, reinterpret_cast<sockaddr*>(&sender),
               size);
      }
    }
  }

  int socket_;
  std::string answer_;
  Duration delay_;
  std::atomic<int> greetings_ = 0;
  std::jthread thread_;
};

std::vector<Ipv4Endpoint> targets(std::initializer_list<std::uint8_t> lasts) {
  std::vector<Ipv4Endpoint> endpoints;
  for (const std::uint8_t last : lasts) {
    endpoints.push_back({loopback(last), kTestPort});
  }
  return endpoints;
}

TEST(HelloRound, GreetsTwiceAndGivesNothingWhenNobodyAnswers) {
  const Responder quiet(loopback(9), "");
  EXPECT_THAT(test::run(hello_round(targets({9, 10}), kTimings)), IsEmpty());
  EXPECT_EQ(quiet.greetings(), 2);
  EXPECT_THAT(test::run(hello_round({}, kTimings)), IsEmpty());
}

TEST(HelloRound, TakesEachUnitOnceInTheOrderOfItsAddress) {
  const Responder ten(loopback(10), "Vevidoz Helix\r\n");
  const Responder nine(loopback(9), " Vevidoz B3 " + std::string(300, 'x'));
  const auto replies = test::run(hello_round(targets({10, 9}), kTimings));
  EXPECT_THAT(replies, ElementsAre(HelloReply{loopback(9), "Vevidoz B3 " + std::string(109, 'x')},
                                   HelloReply{loopback(10), "Vevidoz Helix"}));
  EXPECT_EQ(ten.greetings(), 2);
}

TEST(HelloRound, IgnoresAnswersThatAreNotAUnits) {
  const Responder small_letters(loopback(9), "hello vevidoz");
  const Responder too_long(loopback(10), "Vevidoz" + std::string(506, ' '));
  const Responder just_fits(loopback(11), "Vevidoz" + std::string(505, ' '));
  EXPECT_THAT(test::run(hello_round(targets({9, 10, 11}), kTimings)),
              ElementsAre(HelloReply{loopback(11), "Vevidoz"}));
}

TEST(HelloRound, EndsSoonAfterTheFirstAnswer) {
  const Responder unit(loopback(9), "Vevidoz");
  const HelloTimings long_round{.round = 1h, .second_greeting = 10ms, .after_answer = 20ms};
  EXPECT_THAT(test::run(hello_round(targets({9}), long_round)),
              ElementsAre(HelloReply{loopback(9), "Vevidoz"}));
}

TEST(HelloRound, ReachesUnitsByBroadcastOnTheirNetwork) {
  test::Lan lan("10.77.1.1/24");
  auto& host = lan.add_host("10.77.1.50/24");
  const auto unit = host.run([] { return std::make_unique<Responder>(0, "Vevidoz"); });
  EXPECT_THAT(test::run(hello_round({{0x0A4D01FF, kTestPort}}, kTimings)),
              ElementsAre(HelloReply{0x0A4D0132, "Vevidoz"}));
}

}  // namespace
}  // namespace corvani::helix
