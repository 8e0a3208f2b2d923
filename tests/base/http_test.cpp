/*
 * Runs the HTTP client against small loopback servers whose behaviour each test scripts. A test
 * usually takes quick_settings, changes what it examines, and drives a coroutine to its end with
 * run, either through fetch and get or through a reader of its own. It then checks two sides: the
 * reply or failure the client hands back, and the requests and connections the server recorded.
 * Server handlers run while the test waits, so state they share with a test is declared before the
 * server and outlives it, and effects seen only on the server are awaited with eventually.
 */
#include <cstdlib>
#include <future>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/async/concurrently.h"
#include "base/async/sleep.h"
#include "base/http/client.h"
#include "base/try.h"
#include "support/raw_server.h"
#include "support/tasks.h"

namespace corvani {
namespace {

using test::closed_port;
using test::eventually;
using test::http_reply;
using test::RawServer;
using test::request_target;
using test::run;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// 16 MiB, far above the bodies served here, so the size limit plays no part unless a test passes
// its own.
constexpr std::size_t kLimit = 16 * 1024 * 1024;

struct Reply {
  HttpHead head;
  std::string body;
};

// The system proxy is off so that proxy variables on the machine running the tests can't divert
// the loopback requests. The 10 s bound ends an exchange that would otherwise hang.
HttpSettings quick_settings() {
  return {.user_agent = "Tester/2.0", .timeout = 10s, .use_system_proxy = false};
}

// Client and request are taken by value because a coroutine keeps its parameters in its own frame,
// where they outlive a caller's temporary such as HttpClient(settings). Each CO_TRY_ASSIGN ends
// the coroutine with the failure of its step, so a caller can't tell from the type alone whether
// the head or the body failed.
Task<HttpResult<Reply>> fetch(HttpClient client, HttpRequest request, std::size_t limit) {
  CO_TRY_ASSIGN(auto response, co_await client.send(std::move(request)));
  CO_TRY_ASSIGN(auto body, co_await response.read_all(limit));
  co_return Reply{.head = response.head(), .body = std::move(body)};
}

// Blocks until the exchange is over. The client is copied into fetch on each call, so tests that
// count connections over several calls rely on copies sharing their idle connections.
HttpResult<Reply> get(const HttpClient& client, std::string url, std::size_t limit = kLimit) {
  return run(fetch(client, {.url = std::move(url)}, limit));
}

// Writes each chunk as its length in hexadecimal, then its bytes: {"ab", "e"} becomes
// "2\r\nab\r\n1\r\ne\r\n" and the closing "0\r\n\r\n". Chunks must not be empty, since a length of
// 0 ends the body.
std::string chunked_reply(const std::vector<std::string>& chunks) {
  std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (const auto& chunk : chunks) {
    reply += fmt::format("{:x}\r\n{}\r\n", chunk.size(), chunk);
  }
  return reply + "0\r\n\r\n";
}

// Answers every request with its own target, on connections that are kept.
RawServer echo_server() {
  return RawServer(RawServer::each_request(
      [](const std::string& request) { return http_reply(request_target(request)); }));
}

// Sets an environment variable for one test.
class ScopedVariable {
 public:
  // A null value removes the variable for the test. Only the pointer to the name is kept, so the
  // name must outlive this object; a literal does.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      // Copied into a string, because the text getenv points to may change or vanish with the
      // setenv or unsetenv below.
      old_ = old;
    }
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() {
    // Without an old value the variable is removed again, since an empty variable is not the same
    // as an absent one.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(HttpClient, SendsTheUserAgentTheHeadersAndTheBody) {
  // The reply's body is the target the server read, so a body of "/save" shows that the path
  // arrived whole.
  const auto server = echo_server();
  const HttpClient client(quick_settings());
  const auto reply = run(fetch(client,
                               {.method = HttpMethod::post,
                                .url = server.url("/save"),
                                .headers = {{"Content-Type", "text/plain;charset=UTF-8"}},
                                .body = "a=1&b=é"},
                               kLimit));
  ASSERT_TRUE(reply) << reply.error().message;
  EXPECT_EQ(reply->head.status, 200);
  EXPECT_EQ(reply->body, "/save");
  // The request as the server received it, head and body in one text, so line ends and the blank
  // line before the body can be checked too.
  const auto request = server.requests().at(0);
  EXPECT_THAT(request, HasSubstr("POST /save HTTP/1.1\r\n"));
  EXPECT_THAT(request, HasSubstr("\r\nUser-Agent: Tester/2.0\r\n"));
  EXPECT_THAT(request, HasSubstr("\r\nContent-Type: text/plain;charset=UTF-8\r\n"));
  EXPECT_THAT(request, HasSubstr("\r\n\r\na=1&b=é"));
  // With an Expect header the client would hold the body back until the server sent an interim
  // reply.
  EXPECT_THAT(request, Not(HasSubstr("Expect:")));
}

// libcurl refuses a text of more than 8,000,000 bytes for any of its settings.
TEST(HttpClient, WhatLibcurlRefusesToSetUpIsToldAndNeverSent) {
  const auto server = echo_server();
  // One byte more than libcurl takes.
  const std::string too_long(8'000'001, 'a');
  HttpSettings long_agent = quick_settings();
  long_agent.user_agent = too_long;
  // The first case makes the address too long, the second the user agent, so both a request's own
  // text and a client's settings are covered.
  for (const auto& [settings, url] : std::vector<std::pair<HttpSettings, std::string>>{
           {quick_settings(), server.url("/" + too_long)},
           {long_agent, server.url("/")},
       }) {
    // Constructing the client with the overlong agent reports nothing; the refusal comes out of
    // the request.
    const auto reply = get(HttpClient(settings), url);
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message, "A libcurl function was given a bad argument");
    // True although no connection was tried: it tells the caller that the server can't have seen
    // the request.
    EXPECT_TRUE(reply.error().while_connecting);
  }
  EXPECT_THAT(server.requests(), testing::IsEmpty());

  // A client can be told to refuse its settings at once.
  EXPECT_TRUE(HttpClient::build(quick_settings()));
  // Here the error is the bare message, not an HttpFailure, as no request is involved.
  EXPECT_EQ(HttpClient::build(long_agent).error(), "A libcurl function was given a bad argument");
}

TEST(HttpClient, ARedirectIsAnAnswerWithoutAPolicy) {
  const RawServer server(RawServer::each_request(
      [](const std::string&) { return http_reply("moved", 301, "Location: /elsewhere\r\n"); }));
  const auto reply = get(HttpClient(quick_settings()), server.url("/old"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->head.status, 301);
  EXPECT_EQ(reply->head.header("location"), "/elsewhere");
  EXPECT_EQ(reply->body, "moved");
  // A single line: the new location was not asked for.
  EXPECT_THAT(server.request_lines(), ElementsAre("GET /old HTTP/1.1"));
}

TEST(HttpClient, FollowsRedirectsAsFarAsThePolicyAllows) {
  const RawServer server(RawServer::each_request([](const std::string& request) {
    const auto target = request_target(request);
    if (target == "/a") {
      return http_reply("", 302, "Location: /b\r\n");
    }
    if (target == "/loop") {
      return http_reply("", 307, "Location: /loop\r\n");
    }
    return http_reply("at " + target);
  }));
  // Filled by the policy through a reference, so it has to outlive the client's requests.
  std::vector<std::pair<std::string, std::size_t>> asked;
  HttpSettings settings = quick_settings();
  // The policy gets the resolved address, not the relative Location, and the number of addresses
  // already requested. For /loop it is asked with 1, 2 and 3; the third answer is no, so the
  // server sees three requests.
  settings.redirect_policy = [&](const Url& target, std::size_t visited) {
    asked.emplace_back(target.text, visited);
    return visited < 3;
  };
  const HttpClient client(settings);

  const auto followed = get(client, server.url("/a"));
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->body, "at /b");
  // The head carries the address that finally answered, not the one first asked for.
  EXPECT_EQ(followed->head.url, server.url("/b"));
  // Checked before /loop is fetched, which adds its own entries to the list.
  EXPECT_THAT(asked, ElementsAre(std::pair(server.url("/b"), 1U)));

  const auto refused = get(client, server.url("/loop"));
  // A redirect the policy refuses is a failure, unlike one met without any policy, which is handed
  // over as the answer.
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, HttpFailure::Kind::other);
  EXPECT_FALSE(refused.error().while_connecting);
  EXPECT_EQ(std::ranges::count(server.request_lines(), "GET /loop HTTP/1.1"), 3);
}

TEST(HttpClient, TheTimeOutCoversTheWholeExchange) {
  // Takes the request and stays quiet, holding the connection open until the client gives up or 30
  // s have passed.
  const RawServer silent([](RawServer::Connection& connection) {
    connection.read_request();
    connection.closed_by_client(30s);
  });
  // Sends the head at once and then a byte about every 20 ms. The full 1000 bytes would take some
  // 20 s, so a time-out that started anew with each byte would not end this exchange in 300 ms.
  const RawServer dripping([](RawServer::Connection& connection) {
    connection.read_request();
    connection.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
    while (!connection.closed_by_client(20ms)) {
      connection.send("x");
    }
  });
  HttpSettings settings = quick_settings();
  settings.timeout = 300ms;
  const HttpClient client(settings);
  for (const auto* server : {&silent, &dripping}) {
    const auto reply = get(client, server->url());
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().kind, HttpFailure::Kind::timeout);
    EXPECT_FALSE(reply.error().while_connecting);
  }
}

TEST(HttpClient, TellsFailuresWhileConnectingFromLaterOnes) {
  const test::StalledPort stalled;
  const RawServer silent([](RawServer::Connection& connection) {
    connection.read_request();
    connection.closed_by_client(30s);
  });
  HttpSettings settings = quick_settings();
  // Well below the overall time-out, so the two can be told apart by which one ends a case.
  settings.connect_timeout = 100ms;
  settings.timeout = 30s;
  const HttpClient client(settings);
  struct Case {
    std::uint16_t port;
    Duration timeout;
    HttpFailure::Kind kind;
    bool while_connecting;
  };
  // A refused connection fails at once with kind other; a stalled one runs into the connect
  // time-out. The silent server is reached, so its 400 ms time-out counts as a later failure.
  for (const auto& [port, timeout, kind, while_connecting] : {
           Case{closed_port(), 30s, HttpFailure::Kind::other, true},
           // Only the connect time-out can end this one before the guard below.
           Case{stalled.port(), 30s, HttpFailure::Kind::timeout, true},
           Case{silent.port(), 400ms, HttpFailure::Kind::timeout, false},
       }) {
    // Stays empty if the guard wins, which is why the race is asserted before the reply is read.
    std::optional<HttpResult<Reply>> reply;
    // The time-out given with the request takes the place of the 30 s in the settings; otherwise
    // the silent server would outlast the guard.
    HttpRequest request{.url = fmt::format("http://127.0.0.1:{}/", port), .timeout = timeout};
    constexpr auto kGuard = 10s;
    // first_of gives the index of the task that ended first: 0 is the fetch, 1 the guard. A
    // time-out that doesn't work thus fails the test after 10 s.
    ASSERT_EQ(
        run(first_of(into(reply, fetch(client, std::move(request), kLimit)), sleep_for(kGuard))),
        0U)
        << port;
    ASSERT_FALSE(*reply) << port;
    EXPECT_EQ(reply->error().kind, kind) << reply->error().message;
    EXPECT_EQ(reply->error().while_connecting, while_connecting) << reply->error().message;
  }
}

TEST(HttpClient, KeepsAsManyIdleConnectionsAsAskedFor) {
  // With no idle connection kept, three requests need three connections; with one kept, the later
  // two reuse the first.
  for (const int idle : {0, 1}) {
    const auto server = echo_server();
    HttpSettings settings = quick_settings();
    settings.idle_connections = idle;
    const HttpClient client(settings);
    for (const auto* path : {"/1", "/2", "/3"}) {
      ASSERT_EQ(get(client, server.url(path))->body, path);
    }
    EXPECT_EQ(server.connections(), idle == 0 ? 3U : 1U);
  }
}

TEST(HttpClient, ClosesAnIdleConnectionOnceItsIdleTimeIsOver) {
  const auto server = echo_server();
  HttpSettings settings = quick_settings();
  settings.idle_connections = 1;
  settings.idle_time = 150ms;
  const HttpClient client(settings);
  ASSERT_TRUE(get(client, server.url("/1")));
  // Nothing more is asked of the client: it closes the connection by itself.
  ASSERT_TRUE(eventually([&] { return server.finished_connections() == 1; }));
  ASSERT_TRUE(get(client, server.url("/2")));
  // The second request had to open a new connection, as the first was gone.
  EXPECT_EQ(server.connections(), 2U);
}

TEST(HttpClient, GoesStraightToTheServerWithoutTheSystemProxy) {
  // Answers by itself and forwards nothing, so the body shows which of the two servers was
  // reached.
  const RawServer proxy(
      RawServer::each_request([](const std::string&) { return http_reply("by proxy"); }));
  const RawServer server(
      RawServer::each_request([](const std::string&) { return http_reply("direct"); }));
  // setenv copies the value, so the temporary text of the address may end with this statement.
  const ScopedVariable proxy_variable("http_proxy", proxy.url().c_str());
  const ScopedVariable no_proxy("no_proxy", nullptr);
  const ScopedVariable no_proxy_capitals("NO_PROXY", nullptr);

  HttpSettings system = quick_settings();
  system.use_system_proxy = true;
  HttpSettings filtered = system;
  // Accepts every address, yet its presence alone turns the proxy off. Through a proxy the client
  // would connect to the proxy's address, and the filter would not see the target's.
  filtered.address_filter = [](std::string_view) { return true; };
  struct Case {
    HttpSettings settings;
    std::string answer;
  };
  for (const auto& [settings, answer] : {
           Case{system, "by proxy"},
           Case{quick_settings(), "direct"},
           Case{filtered, "direct"},
       }) {
    EXPECT_EQ(get(HttpClient(settings), server.url())->body, answer);
  }
}

TEST(HttpClient, TheAddressFilterDecidesWhereItConnects) {
  const auto server = echo_server();
  for (const bool allowed : {false, true}) {
    std::vector<std::string> asked;
    HttpSettings settings = quick_settings();
    // Refuses just the IPv4 loopback address in the first round and nothing in the second.
    settings.address_filter = [&](std::string_view ip) {
      asked.emplace_back(ip);
      return allowed || ip != "127.0.0.1";
    };
    const auto reply =
        get(HttpClient(settings), fmt::format("http://localhost:{}/", server.port()));
    // Contains rather than an exact list, because localhost may also stand for ::1.
    EXPECT_THAT(asked, Contains("127.0.0.1"));
    if (allowed) {
      EXPECT_TRUE(reply);
    } else {
      ASSERT_FALSE(reply);
      EXPECT_TRUE(reply.error().while_connecting);
    }
  }
  // Both rounds share the server: the one request is from the allowed round, so the refused one
  // sent nothing.
  EXPECT_EQ(server.requests().size(), 1U);
}

TEST(HttpClient, ReadsTheBodyPieceByPiece) {
  // The letters run a, h, o, v, c and so on, repeating after 26 since 7 and 26 share no factor. A
  // piece lost, doubled or out of place therefore shows up in the comparison.
  std::string big(3 * 1024 * 1024, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) {
    big[i] = static_cast<char>('a' + (i * 7 % 26));
  }
  const RawServer server(RawServer::each_request([&](const std::string& request) {
    return request_target(request) == "/big" ? http_reply(big) : chunked_reply({"ab", "cd", "e"});
  }));
  const HttpClient client(quick_settings());

  struct Read {
    // Empty when the head names no length, as with a chunked body.
    std::optional<std::uint64_t> announced;
    std::string body;
    std::size_t pieces = 0;
  };
  // The coroutine reaches its captures through this lambda object, so the lambda must live until
  // the task ends; a temporary lambda would not do. The path is a parameter by value and lives in
  // the coroutine's frame.
  const auto read = [&](std::string path) -> Task<HttpResult<Read>> {
    HttpRequest request{.url = server.url(path)};
    CO_TRY_ASSIGN(auto response, co_await client.send(std::move(request)));
    Read read{.announced = response.head().announced_length()};
    while (true) {
      CO_TRY_ASSIGN(const auto piece, co_await response.read_piece());
      // An empty piece marks the end of the body. A failure in mid-body leaves through
      // CO_TRY_ASSIGN above instead.
      if (piece.empty()) {
        co_return read;
      }
      read.body += piece;
      // A slow reader: the transfer stops for want of room, and must go on where it stopped.
      if (++read.pieces == 1) {
        co_await sleep_for(50ms);
      }
      // What has come meanwhile is taken without waiting, as a writer off the task's thread does.
      while (const auto ready = response.ready_piece()) {
        read.body += *ready;
        ++read.pieces;
      }
    }
  };
  const auto whole = run(read("/big"));
  ASSERT_TRUE(whole) << whole.error().message;
  EXPECT_EQ(whole->announced, big.size());
  // Compared inside EXPECT_TRUE so that a failure doesn't print two texts of 3 MiB.
  EXPECT_TRUE(whole->body == big);
  EXPECT_GT(whole->pieces, 1U);

  const auto chunked = run(read("/chunked"));
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->announced, std::nullopt);
  EXPECT_EQ(chunked->body, "abcde");
}

// Too little to make a piece, the start of a body still reaches the reader while the server holds
// the rest back.
TEST(HttpClient, HandsOverWhatHasComeWhileTheRestIsAwaited) {
  // Lets the reader tell the server that the first half has arrived. Its future can be taken once,
  // so the handler can serve a single connection.
  std::promise<void> start_read;
  const RawServer server([&](RawServer::Connection& connection) {
    connection.read_request();
    connection.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello");
    // Bounded, so a client that held "hello" back until the rest came would fail the test instead
    // of blocking both sides forever.
    start_read.get_future().wait_for(10s);
    connection.send("world");
  });
  const HttpClient client(quick_settings());
  const auto read = [&]() -> Task<HttpResult<std::vector<std::string>>> {
    HttpRequest request{.url = server.url("/held")};
    CO_TRY_ASSIGN(auto response, co_await client.send(std::move(request)));
    std::vector<std::string> pieces;
    while (true) {
      CO_TRY_ASSIGN(const auto piece, co_await response.read_piece());
      if (piece.empty()) {
        co_return pieces;
      }
      pieces.emplace_back(piece);
      // Done for the first piece alone, because setting a promise twice throws.
      if (pieces.size() == 1) {
        start_read.set_value();
      }
    }
  };
  const auto pieces = run(read());
  ASSERT_TRUE(pieces) << pieces.error().message;
  EXPECT_THAT(*pieces, ElementsAre("hello", "world"));
}

TEST(HttpClient, RefusesAReplyOverItsLimitAsSoonAsThatIsKnown) {
  constexpr std::size_t kSmall = 1000;
  const std::string exactly(kSmall, 'x');
  const RawServer server([&](RawServer::Connection& connection) {
    // Requests may share a kept connection, so the handler goes on until read_request has nothing
    // more to give.
    while (const auto request = connection.read_request()) {
      const auto target = request_target(*request);
      if (target == "/announced") {
        // The body never comes, so only a refusal of the head ends this in time.
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n");
        connection.closed_by_client(30s);
        return;
      }
      // Without its first letter the text has 999 bytes: "ab" brings it to 1001, one over the
      // limit, and "a" to exactly 1000. Chunked replies name no length, so the excess can be
      // noticed only while reading.
      connection.send(target == "/over" ? chunked_reply({exactly.substr(1), "ab"})
                                        : chunked_reply({exactly.substr(1), "a"}));
    }
  });
  const HttpClient client(quick_settings());
  for (const auto* path : {"/announced", "/over"}) {
    const auto reply = get(client, server.url(path), kSmall);
    ASSERT_FALSE(reply) << path;
    EXPECT_EQ(reply.error().kind, HttpFailure::Kind::too_big) << path;
  }
  // The limit itself is still allowed.
  const auto at_limit = get(client, server.url("/exact"), kSmall);
  ASSERT_TRUE(at_limit);
  EXPECT_EQ(at_limit->body.size(), kSmall);
}

TEST(HttpClient, EndsTheExchangeWhenTheTaskIsCancelledOrTheReplyDropped) {
  // Atomic because handlers add to it while the test reads it.
  std::atomic<int> closed = 0;
  const RawServer server([&](RawServer::Connection& connection) {
    if (const auto request = connection.read_request(); request_target(*request) == "/head") {
      connection.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
    }
    // Counts a connection only if the client closed it within 30 s, not if the wait ran out.
    closed += connection.closed_by_client(30s) ? 1 : 0;
  });
  const HttpClient client(quick_settings());
  const auto wait = [&]() -> Task<void> {
    HttpRequest request{.url = server.url("/silent")};
    co_await client.send(std::move(request));
  };
  // Index 1 means the sleep ended first, and the unfinished request is cancelled with its task.
  EXPECT_EQ(run(first_of(wait(), sleep_for(100ms))), 1U);
  // Awaited before the next exchange starts, since the counts are compared for equality.
  ASSERT_TRUE(eventually([&] { return closed == 1; }));

  const auto head_only = [&]() -> Task<bool> {
    HttpRequest request{.url = server.url("/head")};
    // The response is dropped when the coroutine ends, with 3 of 10 bytes sent. Such a connection
    // can't serve another request, so the client has to close it.
    const auto response = co_await client.send(std::move(request));
    co_return response.has_value();
  };
  EXPECT_TRUE(run(head_only()));
  ASSERT_TRUE(eventually([&] { return closed == 2; }));
}

TEST(HttpRequestLine, EscapesWhatCannotStandInItAndNothingElse) {
  const auto server = echo_server();
  const HttpClient client(quick_settings());
  // Escapes already present stay as written, even needless ones such as %73; a fragment is cut
  // off. The text with a zero byte is given its length of 9, as it would otherwise end there, and
  // its literal is split so that the "c" isn't read as part of \x01.
  for (const auto& [path, sent] : std::vector<std::pair<std::string, std::string>>{
           {"/%73earch?q=%73tatus&x=%2F", "/%73earch?q=%73tatus&x=%2F"},
           {"/My Music/a b", "/My%20Music/a%20b"},
           {"/caf\xC3\xA9?n=\xE2\x80\xA6", "/caf%C3%A9?n=%E2%80%A6"},
           {std::string("/a\tb\x7F\x01"
                        "c\0d",
                        9),
            "/a%09b%7F%01c%00d"},
           {"/x\r\nX-Injected: 1\r\n\r\nGET /second HTTP/1.1",
            "/x%0D%0AX-Injected:%201%0D%0A%0D%0AGET%20/second%20HTTP/1.1"},
           {"/a?b=1#c\r\nX-Injected: 1", "/a?b=1"},
       }) {
    const auto reply = get(client, server.url(path));
    ASSERT_TRUE(reply) << sent << ": " << reply.error().message;
    EXPECT_EQ(reply->body, sent);
  }
  for (const auto& request : server.requests()) {
    // Looks for the name at the start of a line, because the escaped form rightly remains within
    // the target.
    EXPECT_THAT(request, Not(HasSubstr("\nX-Injected")));
  }
  // One request per case: a line break let through would have produced a seventh, for /second.
  EXPECT_EQ(server.requests().size(), 6U);
}

// The first connection answers its first request, then takes the second and closes without a word;
// later connections answer everything.
RawServer dying_server() {
  return RawServer([](RawServer::Connection& connection) {
    // Counts the requests this connection has answered so far, so 1 stands for its second request.
    for (int taken = 0; const auto request = connection.read_request(); ++taken) {
      if (connection.number() == 0 && taken == 1) {
        // Returning closes the connection after the request was read, so the request is on record
        // though it got no answer.
        return;
      }
      connection.answer(request_target(*request));
    }
  });
}

TEST(HttpClient, SendsARequestOnlyOnceWhenToldNotToResendIt) {
  struct Case {
    bool resend;
    long times_sent;
  };
  for (const auto& [resend, times_sent] : {Case{false, 1}, Case{true, 2}}) {
    const auto server = dying_server();
    HttpSettings settings = quick_settings();
    // Keeps the first connection open, so that the second request goes out on the one about to
    // die.
    settings.idle_connections = 1;
    settings.resend_on_dead_connection = resend;
    const HttpClient client(settings);
    ASSERT_TRUE(get(client, server.url("/first")));
    const auto second = get(client, server.url("/delete"));
    // With resending the request goes out again on a new connection, which answers it: two on
    // record and a success. Without, there is one and a failure.
    EXPECT_EQ(std::ranges::count(server.request_lines(), "GET /delete HTTP/1.1"), times_sent);
    EXPECT_EQ(second.has_value(), resend);
    if (!resend) {
      // The request had reached the server, so it must not look like one that is harmless to
      // repeat.
      EXPECT_FALSE(second.error().while_connecting);
    }
  }
}

TEST(HttpClient, AServerThatClosesIdleConnectionsCausesNoFailure) {
  // Closes after one answer without announcing it, leaving the client with an idle connection that
  // is dead.
  const RawServer server([](RawServer::Connection& connection) {
    if (const auto request = connection.read_request()) {
      connection.answer(request_target(*request));
    }
  });
  HttpSettings settings = quick_settings();
  settings.idle_connections = 1;
  // With resending off, a request written to the dead connection would come back as a failure
  // instead of being quietly repeated.
  settings.resend_on_dead_connection = false;
  const HttpClient client(settings);
  for (std::size_t round = 1; round <= 3; ++round) {
    const auto reply = get(client, server.url("/status"));
    ASSERT_TRUE(reply) << round << ": " << reply.error().message;
    // The next round starts only after the close, so the client can find the connection dead
    // before it sends anything.
    ASSERT_TRUE(eventually([&] { return server.finished_connections() == round; }));
  }
  EXPECT_EQ(server.requests().size(), 3U);
}

}  // namespace
}  // namespace corvani
