/*
 * Checks the unit's record of requests against the exact bytes sent over raw connections. Each
 * request is followed by reading its reply, so the unit has handled it before the record is
 * examined, and the next reply on the same connection starts at its first byte.
 */
#include <gmock/gmock.h>

#include "raw_client.h"
#include "sim/sim.h"

namespace corvani::sim {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Tests of the request path read the record to learn what was sent, so it must hold the bytes
// exactly as they came.
TEST(SimRecord, KeepsTargetsAndBodiesByteForByte) {
  Unit unit({.family = Family::b3});
  ASSERT_TRUE(unit.start());
  test::RawConnection connection(unit.address(), unit.port());
  // Mixes an escaped letter, a lower-case escape, raw UTF-8 bytes and a plus sign. A recorder that
  // decoded or normalised the target would change at least one of them.
  const std::string target = "/b2cgi.fcgi?search&string=re%73earch%c3\xC3\xA9+x&time=1";
  connection.send("GET " + target + " HTTP/1.1\r\nHost: unit\r\nUser-Agent: Tester/1\r\n\r\n");
  EXPECT_EQ(test::parse_reply(connection.read_reply()).status, 200);
  // The length is given because the zero byte would otherwise end the string after four
  // characters; it matches the Content-Length of 8 below.
  const std::string body("\"a\r\n\0b\"\n", 8);
  connection.send(
      "POST /b2cgi.fcgi?newRip&time=2 HTTP/1.1\r\nHost: unit\r\nContent-Type: text/plain\r\n"
      "Content-Length: 8\r\n\r\n" +
      body);
  connection.read_reply();

  const auto requests = unit.requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, target);
  // The lookup ignores case, while the list below keeps the names as they were spelled and in
  // order.
  EXPECT_EQ(requests[0].header("user-agent"), "Tester/1");
  EXPECT_THAT(requests[0].headers,
              ElementsAre(Pair("Host", "unit"), Pair("User-Agent", "Tester/1")));
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].body, body);
}

TEST(SimRecord, NumbersConnectionsInTheOrderTheyCame) {
  Unit unit({});
  ASSERT_TRUE(unit.start());
  const std::string request = "GET /getStatus HTTP/1.1\r\nHost: unit\r\n\r\n";
  test::RawConnection first(unit.address(), unit.port());
  first.send(request);
  first.read_reply();
  first.send(request);
  first.read_reply();
  test::RawConnection second(unit.address(), unit.port());
  second.send(request);
  second.read_reply();

  std::vector<std::uint64_t> connections;
  for (const auto& recorded : unit.requests()) {
    connections.push_back(recorded.connection);
  }
  // Numbers start at 1, and both requests sent on the first connection share its number.
  EXPECT_THAT(connections, ElementsAre(1, 1, 2));
  EXPECT_THAT(unit.targets(), ElementsAre("/getStatus", "/getStatus", "/getStatus"));
}

}  // namespace
}  // namespace corvani::sim
