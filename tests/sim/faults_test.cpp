/*
 * Makes a simulated unit misbehave on purpose and checks what a client then sees. A test starts a
 * unit, adds a fault and sends requests, either through test::get for a whole reply or over a
 * RawConnection where the timing or the closing of the connection matters. Faults belong to a unit
 * and act on its later answers, limited by target or count where the test says so. The last tests
 * start, stop and move a unit without faults.
 */
#include <gmock/gmock.h>

#include "raw_client.h"
#include "sim/sim.h"

namespace corvani::sim {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The blank line at the end completes the request; without it the unit would go on waiting for
// headers.
const std::string kStatusRequest = "GET /getStatus HTTP/1.1\r\nHost: unit\r\n\r\n";

// Joins the chunks of a body. Each has its size in hex on a line, then the data and a line end.
// For "3\r\nabc\r\n0\r\n\r\n" it takes 3 bytes, erases 1 + 2 + 3 + 2 = 8 and returns "abc" at the
// size of 0. The body must be complete, or no such end is found.
std::string dechunk(std::string body) {
  std::string whole;
  for (;;) {
    const auto line_end = body.find("\r\n");
    const auto size = std::stoul(body.substr(0, line_end), nullptr, 16);
    if (size == 0) {
      return whole;
    }
    whole += body.substr(line_end + 2, size);
    body.erase(0, line_end + 2 + size + 2);
  }
}

struct Started {
  Unit unit{Options{}};
  test::RawConnection connect() { return {unit.address(), unit.port()}; }
};

// The unit stays in one place on the heap, so a test can hold it without moving it. It is started
// first, and the fault then applies to the first request the test sends.
std::unique_ptr<Started> started_with(Fault fault) {
  auto started = std::make_unique<Started>();
  EXPECT_TRUE(started->unit.start());
  started->unit.add_fault(std::move(fault));
  return started;
}

TEST(SimFaults, AnswerWhatTheyStandFor) {
  struct Case {
    Fault fault;
    unsigned status;
    std::string head_part;
    std::string body;
  };
  // The last two columns need only occur in the reply, so a part of the header or body is enough.
  // The slow fault changes nothing but the time, and so has the usual JSON.
  for (const auto& [fault, status, head_part, body] : std::vector<Case>{
           {Fault::status(503), 503, "Content-Type: text/html", "503"},
           {Fault::status(301, "http://elsewhere/"), 301, "Location: http://elsewhere/", "301"},
           {Fault::not_json(), 200, "Content-Type: text/html", "<!DOCTYPE html>"},
           {Fault::body("{} x"), 200, "Content-Length: 4", "{} x"},
           {Fault::sized(1000), 200, "Content-Length: 1000", "\"xxxxxxxx"},
           {Fault::slow(50ms), 200, "Content-Type: application/json", "{\"version\""},
       }) {
    SCOPED_TRACE(head_part);
    auto started = started_with(fault);
    const auto reply = test::get(started->unit.address(), started->unit.port(), "/getStatus");
    EXPECT_EQ(reply.status, status);
    EXPECT_THAT(reply.head, HasSubstr(head_part));
    EXPECT_THAT(reply.body, HasSubstr(body));
  }
}

TEST(SimFaults, SizedBodiesHaveExactlyTheirSize) {
  // The odd byte over 4 MiB would show a size rounded to whole blocks. A chunked body carries its
  // framing, which has to be taken off before it is measured.
  for (const auto length : {Fault::Length::announced, Fault::Length::chunked}) {
    auto started = started_with(Fault::sized(4 * 1024 * 1024 + 1, length));
    const auto reply = test::get(started->unit.address(), started->unit.port(), "/getStatus");
    const auto body = length == Fault::Length::chunked ? dechunk(reply.body) : reply.body;
    EXPECT_EQ(body.size(), 4 * 1024 * 1024 + 1);
    EXPECT_EQ(reply.head.find("Transfer-Encoding: chunked") != std::string::npos,
              length == Fault::Length::chunked);
  }
}

TEST(SimFaults, CutClosesWithoutAWord) {
  auto started = started_with(Fault::cut());
  auto connection = started->connect();
  connection.send(kStatusRequest);
  EXPECT_TRUE(connection.closed_by_peer());
  EXPECT_EQ(connection.read(1), "");
  // The request is recorded although it was never answered, so a test can still count what a
  // client sent.
  EXPECT_EQ(started->unit.requests().size(), 1);
}

TEST(SimFaults, SilentKeepsTheConnectionOpenAndSaysNothing) {
  auto started = started_with(Fault::silent());
  auto connection = started->connect();
  connection.send(kStatusRequest);
  EXPECT_EQ(connection.read(1, 200ms), "");
  // Still being open is what sets this apart from a cut, where nothing can be read either.
  EXPECT_FALSE(connection.closed_by_peer(10ms));
}

TEST(SimFaults, CutShortAnnouncesMoreThanItSends) {
  auto started = started_with(Fault::cut_short());
  auto connection = started->connect();
  connection.send(kStatusRequest);
  const auto reply = test::parse_reply(connection.read(1 << 20));
  EXPECT_TRUE(connection.closed_by_peer());
  const auto field = reply.head.find("Content-Length: ");
  ASSERT_NE(field, std::string::npos);
  // 16 is the length of "Content-Length: ", so the number starts there, and stoul stops at the end
  // of the line.
  EXPECT_LT(reply.body.size(), std::stoul(reply.head.substr(field + 16)));
  EXPECT_FALSE(reply.body.empty());
}

TEST(SimFaults, StallHoldsTheRestOfTheBodyUntilReleased) {
  Unit unit({});
  ASSERT_TRUE(unit.start());
  const FileNode file{.name = "long.flac", .size = 3 * 1024 * 1024};
  unit.change([&](State& state) { state.card.children.push_back(file); });
  // The fault acts only on targets that contain the file's name, and holds the answer after
  // 100,000 bytes of the body.
  unit.add_fault(Fault::stall(100'000).only("long.flac"));

  test::RawConnection connection(unit.address(), unit.port());
  connection.send("GET /sdcard/long.flac HTTP/1.1\r\nHost: unit\r\n\r\n");
  // Asks for more than will come, so the read ends with its wait, and what has arrived by then is
  // the head and the part before the stall.
  const auto head = connection.read(1 << 20, 500ms);
  auto reply = test::parse_reply(head);
  EXPECT_THAT(reply.head, HasSubstr("Content-Length: 3145728"));
  EXPECT_EQ(reply.body.size(), 100'000);
  EXPECT_EQ(connection.read(1, 100ms), "");

  unit.release_stalled();
  reply.body += connection.read(file.size - reply.body.size());
  // The two parts make up the exact file, so no byte is lost or repeated where the answer was
  // held.
  EXPECT_EQ(reply.body, file_bytes(file, 0, file.size));
}

TEST(SimFaults, EndlessBodyOutlastsAnyLimit) {
  auto started = started_with(Fault::endless());
  auto connection = started->connect();
  connection.send(kStatusRequest);
  // Reading stops at 8 MiB, since there is no end to wait for.
  EXPECT_EQ(connection.read(8 << 20).size(), 8 << 20);
}

TEST(SimFaults, CloseAfterAnswersAndThenCloses) {
  auto started = started_with(Fault::close_after());
  auto connection = started->connect();
  connection.send(kStatusRequest);
  const auto reply = test::parse_reply(connection.read_reply());
  EXPECT_EQ(reply.status, 200);
  // The head does not announce the closing, so a client that keeps connections finds out only when
  // it uses this one again.
  EXPECT_THAT(reply.head, testing::Not(HasSubstr("close")));
  EXPECT_TRUE(connection.closed_by_peer());
}

TEST(SimFaults, ApplyToMatchingTargetsForTheirCount) {
  Unit unit({});
  ASSERT_TRUE(unit.start());
  // Only matching requests use up the count. The first and third get a 500, the event between them
  // passes untouched, and the fourth finds the fault spent.
  unit.add_fault(Fault::status(500).only("getStatus").times(2));
  std::vector<unsigned> statuses;
  for (const auto* target : {"/getStatus", "/Event?key=play", "/getStatus", "/getStatus"}) {
    statuses.push_back(test::get(unit.address(), unit.port(), target).status);
  }
  EXPECT_THAT(statuses, ElementsAre(500, 200, 500, 200));
}

// A unit at a home network's pace still misbehaves as a test asks, only later.
TEST(SimFaults, APaceDelaysEveryAnswerAndLetsTheOtherFaultsAct) {
  Unit unit({});
  ASSERT_TRUE(unit.start());
  unit.add_fault(Fault::status(503).only("getStatus").times(1));
  // Added second, the pace still delays the 503 of the first fault, and goes on once that one is
  // used up.
  unit.add_fault(Fault::pace(60ms));
  for (const auto& [target, status] :
       std::vector<std::pair<std::string, unsigned>>{{"/getStatus", 503}, {"/getStatus", 200}}) {
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(test::get(unit.address(), unit.port(), target).status, status);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, 60ms);
  }
}

TEST(SimFaults, IdleKeptConnectionsCanBeClosed) {
  Unit unit({});
  ASSERT_TRUE(unit.start());
  test::RawConnection connection(unit.address(), unit.port());
  connection.send(kStatusRequest);
  // The whole reply is read first, so the connection is idle when the unit is told to close such
  // connections.
  EXPECT_EQ(test::parse_reply(connection.read_reply()).status, 200);
  EXPECT_FALSE(connection.closed_by_peer(10ms));
  unit.close_idle_connections();
  EXPECT_TRUE(connection.closed_by_peer());
}

TEST(SimUnit, StartsAgainElsewhere) {
  Unit unit({});
  ASSERT_TRUE(unit.start());
  const auto first_port = unit.port();
  unit.stop();
  EXPECT_ANY_THROW(test::RawConnection(unit.address(), first_port));
  ASSERT_TRUE(unit.start());
  // A start without arguments takes the earlier port again, so a client finds the unit where it
  // was.
  EXPECT_EQ(unit.port(), first_port);
  EXPECT_EQ(test::get("127.0.0.1", first_port, "/getStatus").status, 200);

  // Port 0 lets the system choose a free one, so the port is asked for again afterwards.
  ASSERT_TRUE(unit.start("127.0.0.2", 0));
  EXPECT_EQ(unit.address(), "127.0.0.2");
  EXPECT_EQ(test::get("127.0.0.2", unit.port(), "/getStatus").status, 200);
  EXPECT_EQ(unit.state().ip, "127.0.0.2");
  // The requests are kept across starts: one was sent to each address.
  EXPECT_EQ(unit.requests().size(), 2);
}

TEST(SimUnit, RefusesAnAddressItCannotHave) {
  // This address is from a range reserved for documentation, so no interface of the machine should
  // have it.
  Unit unit({.address = "192.0.2.7"});
  const auto started = unit.start();
  ASSERT_FALSE(started);
  EXPECT_THAT(started.error(), StartsWith("cannot listen on 192.0.2.7"));
}

}  // namespace
}  // namespace corvani::sim
