/*
 * Exercises the path of a request from send_unit_request through a UnitClient to a socket, against
 * small scripted servers on the loopback address and a simulated unit. A request waits its turn on
 * the client's lock, goes out on a kept connection where there is one, and is tried again only as
 * its RetryPolicy permits. The tests read the outcome from both ends: the reply or CommandError on
 * the client's side, and the requests and connections counted by the server. The later tests cover
 * giving up, probing and resetting the client.
 */
#include "helix/client/request_path.h"

#include <atomic>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/async/concurrently.h"
#include "base/async/sleep.h"
#include "sim_unit.h"
#include "support/log_capture.h"
#include "support/raw_server.h"
#include "support/tasks.h"

namespace corvani::helix {
namespace {

using test::closed_port;
using test::eventually;
using test::http_reply;
using test::RawServer;
using test::request_target;
using test::run;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

using Reply = UnitResult<std::string>;

DeviceAddr on_loopback(std::uint16_t port) { return {"127.0.0.1", port}; }

// std::nullopt stands where a body would go and makes the request a GET. Paths are given without
// their leading slash, which is added on the way: getStatus arrives as /getStatus. The default
// policy is never, so a test sees a single attempt unless it asks for more.
Task<Reply> unit_get(UnitClient& client, std::uint16_t port, std::string path,
                     RetryPolicy policy = RetryPolicy::never, Duration timeout = kUnitTimeout) {
  return send_unit_request(std::nullopt, timeout, client, on_loopback(port), std::move(path),
                           kUnitReplyLimit, policy);
}

Reply get(UnitClient& client, std::uint16_t port, std::string path,
          RetryPolicy policy = RetryPolicy::never, Duration timeout = kUnitTimeout) {
  return run(unit_get(client, port, std::move(path), policy, timeout));
}

// Answers with the request's own target, so a reply shows which request it belongs to.
RawServer echo_server() {
  return RawServer(RawServer::each_request(
      [](const std::string& request) { return http_reply(request_target(request)); }));
}

// Takes each request and closes the connection without a word.
RawServer closing_server() {
  return RawServer(RawServer::each_request([](const std::string&) { return std::nullopt; }));
}

// Takes each request and answers nothing until the client gives up.
RawServer silent_server() {
  // Reading on keeps the connection open. The loop ends when no further request can be read, which
  // is how the handler learns that the client has gone.
  return RawServer([](RawServer::Connection& connection) {
    while (connection.read_request()) {
    }
  });
}

// Retries are counted by the closing words of their log line, so a change to that wording breaks
// the counts in the policy test.
std::vector<std::string> retry_lines(const test::LogCapture& log) {
  std::vector<std::string> lines;
  for (const auto& line : log.lines()) {
    if (line.ends_with("Trying again.")) {
      lines.push_back(line);
    }
  }
  return lines;
}

// Having a body is what turns the request into a POST, and it is labelled plain text although it
// holds JSON. The escape %73 must reach the server untouched, since decoding it on the way would
// put the command word back together.
TEST(UnitRequest, SendsAGetOrAPostOfPlainText) {
  const auto server = echo_server();
  UnitClient client;
  EXPECT_EQ(get(client, server.port(), "getStatus?zone=%73tatus"), "/getStatus?zone=%73tatus");
  const auto posted =
      run(send_unit_request(R"({"volume":5})", kUnitTimeout, client, on_loopback(server.port()),
                            "setSettings", kUnitReplyLimit, RetryPolicy::never));
  EXPECT_EQ(posted, "/setSettings");

  const auto requests = server.requests();
  ASSERT_THAT(requests, SizeIs(2));
  EXPECT_THAT(requests[0], HasSubstr("GET /getStatus?zone=%73tatus HTTP/1.1\r\n"));
  EXPECT_THAT(requests[0], HasSubstr("\r\nUser-Agent: Halvenor/1.0.0-beta.5\r\n"));
  EXPECT_THAT(requests[1], HasSubstr("POST /setSettings HTTP/1.1\r\n"));
  EXPECT_THAT(requests[1], HasSubstr("\r\nContent-Type: text/plain;charset=UTF-8\r\n"));
  EXPECT_TRUE(requests[1].ends_with("\r\n\r\n{\"volume\":5}"));
}

// A status is an answer, so even on_no_answer does not try again. The 301 is reported like the
// others and its Location is not followed: a second request line would give that away.
TEST(UnitRequest, AnAnswerOutside200To299IsHttpAndIsNeverSentAgain) {
  for (const int status : {301, 404, 500}) {
    const RawServer server(RawServer::each_request([&](const std::string&) {
      return http_reply("<html></html>", status, "Location: /elsewhere\r\n");
    }));
    UnitClient client;
    EXPECT_EQ(get(client, server.port(), "getStatus", RetryPolicy::on_no_answer),
              std::unexpected<CommandError>(
                  CommandError::Http{.status = static_cast<std::uint16_t>(status)}));
    EXPECT_THAT(server.request_lines(), ElementsAre("GET /getStatus HTTP/1.1"));
  }
}

// The requested path selects how the server misbehaves. A target without a branch, such as
// /closed, falls through, and the connection ends without an answer. BadReply stands for a body
// that is too large, while a broken or unreadable exchange is Unreachable with connect false,
// because the connection itself had been made.
TEST(UnitRequest, AnyReplyGivesABodyOrTheRightError) {
  // The limit is inclusive: a body of exactly this size is accepted and one byte more is refused.
  const std::string at_limit(kUnitReplyLimit, 'x');
  const RawServer server([&](RawServer::Connection& connection) {
    const auto request = connection.read_request();
    const auto target = request ? request_target(*request) : "";
    if (target == "/exact") {
      connection.answer(at_limit);
    } else if (target == "/over") {
      connection.answer(at_limit + "x");
    } else if (target == "/announced") {
      // The body never comes, so only a refusal of the head ends this before the time-out.
      connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n");
      connection.closed_by_client(30s);
    } else if (target == "/endless") {
      // A chunked body announces no total, so the limit has to be applied while reading. The chunk
      // size is hexadecimal: 10000 is 65536 bytes. The loop stops once sending fails because the
      // client has closed the connection.
      connection.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
      const std::string chunk = "10000\r\n" + std::string(0x10000, 'y') + "\r\n";
      while (connection.send(chunk)) {
      }
    } else if (target == "/dripping") {
      // At one byte every 20 ms, the 100 bytes would need about 2 s. The client's 300 ms must
      // therefore cover the whole exchange; a limit on silence alone would start afresh with each
      // byte and never run out.
      connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
      while (!connection.closed_by_client(20ms)) {
        connection.send("z");
      }
    } else if (target == "/cut") {
      // Nine of the promised 100 bytes arrive before the connection ends. The part received must
      // not be passed off as a reply.
      connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this");
    } else if (target == "/rubbish") {
      connection.send("Hello there\r\n\r\n");
    } else if (target == "/endless-head") {
      // The blank line that ends a head never comes. This must end in an error of its own accord,
      // for the expected result is not a time-out.
      connection.send("HTTP/1.1 200 OK\r\n");
      const std::string line = "X-Filler: " + std::string(1000, 'h') + "\r\n";
      while (connection.send(line)) {
      }
    }
  });
  UnitClient client;
  const auto fails = [](CommandError error) { return Reply(std::unexpected(error)); };
  for (const auto& [path, reply] : std::vector<std::pair<std::string, Reply>>{
           {"exact", at_limit},
           {"over", fails(CommandError::BadReply{})},
           {"announced", fails(CommandError::BadReply{})},
           {"endless", fails(CommandError::BadReply{})},
           {"dripping", fails(CommandError::Timeout{.connect = false})},
           {"cut", fails(CommandError::Unreachable{.connect = false})},
           {"rubbish", fails(CommandError::Unreachable{.connect = false})},
           {"endless-head", fails(CommandError::Unreachable{.connect = false})},
           {"closed", fails(CommandError::Unreachable{.connect = false})},
       }) {
    // Only the dripping case is meant to run out of time. The others keep the full time-out, so
    // that one which failed to end early would show up as the wrong error.
    const auto timeout = path == "dripping" ? 300ms : kUnitTimeout;
    // Comparing inside EXPECT_TRUE keeps a failure from printing a body as long as the reply
    // limit.
    EXPECT_TRUE(get(client, server.port(), path, RetryPolicy::never, timeout) == reply) << path;
  }
}

// The connect flag of the error decides what on_no_connection may repeat: true means that the
// request never reached the unit, so sending it again cannot carry out a command twice.
// on_no_answer also repeats requests that the unit may have received. Either way three attempts
// are the most, and the error is that of a failed attempt, not a special one for giving up.
TEST(UnitRequest, SendsAgainOnlyWhatThePolicyAllows) {
  const auto closing = closing_server();
  const auto silent = silent_server();
  const test::StalledPort stalled;
  const auto refused = closed_port();
  struct Case {
    std::uint16_t port;
    RetryPolicy policy;
    CommandError error;
    std::size_t attempts;
  };
  const CommandError no_connection = CommandError::Unreachable{.connect = true};
  const CommandError lost = CommandError::Unreachable{.connect = false};
  const CommandError connect_timeout = CommandError::Timeout{.connect = true};
  const CommandError late_timeout = CommandError::Timeout{.connect = false};
  for (const auto& [port, policy, error, attempts] : {
           Case{refused, RetryPolicy::never, no_connection, 1},
           Case{refused, RetryPolicy::on_no_answer, no_connection, 3},
           Case{refused, RetryPolicy::on_no_connection, no_connection, 3},
           Case{stalled.port(), RetryPolicy::never, connect_timeout, 1},
           Case{stalled.port(), RetryPolicy::on_no_connection, connect_timeout, 3},
           Case{closing.port(), RetryPolicy::on_no_answer, lost, 3},
           Case{closing.port(), RetryPolicy::on_no_connection, lost, 1},
           Case{silent.port(), RetryPolicy::on_no_answer, late_timeout, 3},
           Case{silent.port(), RetryPolicy::on_no_connection, late_timeout, 1},
       }) {
    const test::LogCapture log;
    // The two servers serve several cases and keep their requests, so the count from before is
    // subtracted later.
    const auto seen_before = closing.requests().size() + silent.requests().size();
    // A new client for each case, so that no kept connection carries over from the one before.
    UnitClient client;
    const auto started = Clock::now();
    // Short only where the time-out is what ends the attempt.
    const bool times_out = port == stalled.port() || port == silent.port();
    EXPECT_EQ(get(client, port, "playID&2000001", policy, times_out ? 100ms : kUnitTimeout),
              std::unexpected(error));
    const auto took = Clock::now() - started;
    const auto lines = retry_lines(log);
    EXPECT_EQ(lines.size(), attempts - 1);
    // A refused or stalled port never receives a request that could be counted. For those cases
    // the retry lines are the only evidence of the number of attempts.
    if (port != refused && port != stalled.port()) {
      EXPECT_EQ(closing.requests().size() + silent.requests().size() - seen_before, attempts);
    }
    if (attempts == 3) {
      // Three attempts of 100 ms account for about 300 ms, and refused ones for next to nothing,
      // so reaching 600 ms shows that there are pauses between the attempts.
      EXPECT_GE(took, 600ms);
      EXPECT_EQ(lines.at(0), fmt::format("[corvani_lib::helix::client][DEBUG] playID&2000001: {} "
                                         "Trying again.",
                                         error));
    }
  }
}

TEST(UnitRequest, ATryThatFindsTheUnitAgainGivesItsAnswer) {
  const RawServer server([](RawServer::Connection& connection) {
    const auto request = connection.read_request();
    // Connections are numbered from 0. The first has its request read and is then dropped, and the
    // second gets the answer.
    if (request && connection.number() > 0) {
      connection.answer("at last");
    }
  });
  UnitClient client;
  EXPECT_EQ(get(client, server.port(), "status", RetryPolicy::on_no_answer), "at last");
  EXPECT_THAT(server.requests(), SizeIs(2));
}

// The first connection answers its first request, then takes the second and closes without a word.
TEST(UnitRequest, ARequestWhoseAnswerWasLostOnAKeptConnectionIsSentOnce) {
  // The unit had read deleteID before it closed, so it may have carried it out. Neither policy
  // allows another attempt here: on_no_connection does not apply, since a connection existed.
  for (const auto policy : {RetryPolicy::never, RetryPolicy::on_no_connection}) {
    const RawServer server([](RawServer::Connection& connection) {
      for (int taken = 0; const auto request = connection.read_request(); ++taken) {
        if (connection.number() == 0 && taken == 1) {
          return;
        }
        // A later connection would be answered as well, so a hidden second sending would turn the
        // expected error into "done" and add a third request line.
        connection.answer("done");
      }
    });
    UnitClient client;
    ASSERT_EQ(get(client, server.port(), "status"), "done");
    EXPECT_EQ(get(client, server.port(), "deleteID&2000001", policy),
              std::unexpected<CommandError>(CommandError::Unreachable{.connect = false}));
    EXPECT_THAT(server.request_lines(),
                ElementsAre("GET /status HTTP/1.1", "GET /deleteID&2000001 HTTP/1.1"));
  }
}

// Four senders start together on one client. The lock has to let them through singly and in the
// order they came, which also lets one connection serve them all.
TEST(UnitRequest, RequestsReachTheUnitOneAtATimeInOrderOnOneConnection) {
  std::atomic<int> in_flight = 0;
  std::atomic<int> most_in_flight = 0;
  const RawServer server(RawServer::each_request([&](const std::string& request) {
    most_in_flight = std::max(most_in_flight.load(), ++in_flight);
    // Holding each request for 20 ms gives a second one time to arrive, so that an overlap would
    // raise most_in_flight above 1.
    std::this_thread::sleep_for(20ms);
    --in_flight;
    return http_reply(request_target(request));
  }));
  UnitClient client;
  const auto port = server.port();
  std::vector<Task<void>> senders;
  // Sized before the tasks are made, because they hold references to its elements and growth could
  // move those.
  std::vector<Reply> replies(4);
  for (std::size_t i = 0; i < replies.size(); ++i) {
    // The lambda takes what it needs as parameters, which are kept in the coroutine's frame.
    // Captures would live in the lambda object, which is gone at the end of this statement, before
    // the task has finished.
    senders.push_back(
        [](Reply& reply, UnitClient& client, std::uint16_t port, std::size_t i) -> Task<void> {
          reply = co_await unit_get(client, port, fmt::format("command{}", i));
        }(replies[i], client, port, i));
  }
  run(all_of(std::move(senders)));
  EXPECT_THAT(replies, ElementsAre("/command0", "/command1", "/command2", "/command3"));
  EXPECT_THAT(server.request_lines(),
              ElementsAre("GET /command0 HTTP/1.1", "GET /command1 HTTP/1.1",
                          "GET /command2 HTTP/1.1", "GET /command3 HTTP/1.1"));
  EXPECT_EQ(most_in_flight, 1);
  EXPECT_EQ(server.connections(), 1U);
}

TEST(UnitRequest, PollsShareOneConnectionUntilTheUnitClosesIt) {
  const auto unit = test::started_unit();
  const auto address = test::address_of(*unit);
  UnitClient client;
  const auto poll = [&] {
    return run(send_unit_request(std::nullopt, 2500ms, client, address, "getStatus",
                                 kUnitReplyLimit, RetryPolicy::never));
  };
  ASSERT_TRUE(poll());
  ASSERT_TRUE(poll());
  // The connection is closed while idle. The next poll must still succeed, on connection 2,
  // although its policy allows no further attempt.
  unit->close_idle_connections();
  ASSERT_TRUE(poll());
  // The fourth poll is still answered on connection 2, which is then closed, so the fifth has to
  // open connection 3.
  unit->add_fault(sim::Fault::close_after());
  ASSERT_TRUE(poll());
  ASSERT_TRUE(poll());
  std::vector<std::uint64_t> connections;
  for (const auto& request : unit->requests()) {
    connections.push_back(request.connection);
  }
  EXPECT_THAT(connections, ElementsAre(1, 1, 2, 2, 3));
}

// The sleep, at index 1, finishes first, and the request is abandoned while it waits for the
// silent server. It must give up the client's lock as it goes, or the next request on the same
// client would wait behind it.
TEST(UnitRequest, GivingUpLetsTheNextRequestThrough) {
  const auto silent = silent_server();
  const auto server = echo_server();
  UnitClient client;
  EXPECT_EQ(run(first_of(
                [](UnitClient& client, std::uint16_t port) -> Task<void> {
                  co_await unit_get(client, port, "status");
                }(client, silent.port()),
                sleep_for(100ms))),
            1U);
  EXPECT_EQ(get(client, server.port(), "status"), "/status");
}

TEST(UnitRequest, TheProbeClientNeitherWaitsForTheLockNorKeepsConnections) {
  const auto server = echo_server();
  UnitClient client;
  const auto probe = [&]() -> Task<Reply> {
    // Held by name until the probe returns. If the probe client's request needed this lock too, it
    // would wait for its own caller and never finish.
    const auto turn = co_await client.request_lock.lock();
    HttpRequest request{.url = server.url("/getStatus"), .timeout = 2s};
    co_return co_await read_unit_reply(client.probe_client(), std::move(request), kUnitReplyLimit);
  };
  EXPECT_EQ(run(probe()), "/getStatus");
  EXPECT_EQ(run(probe()), "/getStatus");
  // Two probes make two connections, so the first one was not kept for the second.
  EXPECT_EQ(server.connections(), 2U);
}

// A reset must not cut off a request under way: the slow one finishes on the old connection, while
// those that follow share a new one. That makes two connections for three requests.
TEST(UnitRequest, AResetSendsTheNextRequestOnANewConnection) {
  std::atomic<bool> hold = true;
  const RawServer server(RawServer::each_request([&](const std::string& request) {
    while (request_target(request) == "/slow" && hold) {
      std::this_thread::sleep_for(1ms);
    }
    return http_reply(request_target(request));
  }));
  UnitClient client;
  Runtime runtime;
  auto slow = test::start(runtime, unit_get(client, server.port(), "slow"));
  // The reset has to come after the slow request has reached the server; any earlier, and that
  // request might use the new pool itself.
  ASSERT_TRUE(eventually([&] { return server.requests().size() == 1; }));
  client.reset_http_client();
  // Released only after the reset, so that the slow answer is sure to arrive through the replaced
  // pool.
  hold = false;
  EXPECT_EQ(slow.get(), "/slow");
  EXPECT_EQ(get(client, server.port(), "status"), "/status");
  EXPECT_EQ(get(client, server.port(), "status"), "/status");
  EXPECT_EQ(server.connections(), 2U);
  // The old pool has closed its connection now that nothing holds it.
  EXPECT_TRUE(eventually([&] { return server.finished_connections() == 1; }));
}

}  // namespace
}  // namespace corvani::helix
