/*
 * Connects to units by typed address and asks a connected unit for its greeting. A connect command
 * probes the address over HTTP and, if a unit answers, queues a connect command for the session,
 * which the tests take out with next_session_command(). A probe that fails must leave that queue
 * untouched. The greeting travels by datagram instead, and its text ends up both in the answer and
 * in the log.
 */
#include <gmock/gmock.h>

#include "commands/unit_fixture.h"
#include "support/log_capture.h"
#include "support/raw_server.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Connection = UnitCommandsTest;

// What the session has been asked to do, a rescan sent after the command standing for "nothing
// more": so a command that queued nothing leaves the rescan first.
std::optional<helix::SessionCommand> queued_before_a_rescan(UnitCommandsTest& test) {
  test.session().request_rescan();
  return test.next_session_command();
}

TEST_F(Connection, ConnectProbesTheTypedAddressAndHandsTheUnitToTheSession) {
  start_unit();
  EXPECT_EQ(
      answer_to(PageCall("helix_connect",
                         fmt::format(R"({{"address": " http://{}/status "}})", unit().host()))),
      "null");
  const auto command = next_session_command();
  ASSERT_TRUE(command && command->connect);
  EXPECT_EQ(command->connect->device, address());
  EXPECT_EQ(command->connect->status.family, helix::DeviceFamily::helix);
  EXPECT_THAT(targets(), ElementsAre("/getStatus"));
  EXPECT_FALSE(woken());
}

TEST_F(Connection, ConnectTriesOnceMoreWhenTheFirstProbeFoundNobody) {
  // The fault is limited to one status request, so the second probe finds the unit and the page
  // never hears of the first.
  start_unit().add_fault(sim::Fault::cut().only("getStatus").times(1));
  EXPECT_EQ(
      answer_to(PageCall("helix_connect", fmt::format(R"({{"address": "{}"}})", unit().host()))),
      "null");
  EXPECT_THAT(targets(), ElementsAre("/getStatus", "/getStatus"));
  const auto command = next_session_command();
  ASSERT_TRUE(command && command->connect);
  EXPECT_EQ(command->connect->device, address());
}

TEST_F(Connection, ConnectRecognisesABSeriesUnit) {
  // The unit serves its status under "b2gci.fcgi". A probe asks for that name as well as
  // "b2cgi.fcgi", as the request lines of the web page in the next test show.
  start_unit({.family = sim::Family::b3, .cgi = "b2gci.fcgi"});
  EXPECT_EQ(
      answer_to(PageCall("helix_connect", fmt::format(R"({{"address": "{}"}})", unit().host()))),
      "null");
  const auto command = next_session_command();
  ASSERT_TRUE(command && command->connect);
  EXPECT_EQ(command->connect->status.family, helix::DeviceFamily::b_series);
}

TEST_F(Connection, ConnectRefusesWhatIsNoUnitAndQueuesNothing) {
  // Something that answers every request with a web page, to tell "notAHelix" from the
  // "unreachable" of a port where nobody listens.
  const RawServer web_page(RawServer::each_request(
      [](const std::string&) { return http_reply("<html><body>Router login</body></html>"); }));
  const auto closed = closed_port();
  // The first four rows fail on the text alone. The error about the port quotes just the "0",
  // while the one about the scheme quotes all that was typed.
  for (
      const auto& [typed, answer] : std::vector<std::pair<std::string, std::string>>{
          {"",
           R"({"code":"invalid","message":"enter the Helix's address, for example 192.168.1.50"})"},
          {"  ",
           R"({"code":"invalid","message":"enter the Helix's address, for example 192.168.1.50"})"},
          {"helix:0", R"({"code":"invalid","message":"\"0\" is not a valid port"})"},
          {"ftp://helix",
           R"({"code":"invalid","message":"\"ftp://helix\" is not a valid address"})"},
          {fmt::format("127.0.0.1:{}", web_page.port()),
           fmt::format(
               R"({{"code":"notAHelix","message":"Whatever answered at 127.0.0.1:{} isn't a Vevidoz."}})",
               web_page.port())},
          {fmt::format("127.0.0.1:{}", closed),
           R"({"code":"unreachable","message":"The Vevidoz did not answer."})"},
      }) {
    EXPECT_EQ(answer_to(PageCall("helix_connect", write_json(json_object({{"address", typed}})))),
              "failure:" + answer)
        << typed;
    // A SessionCommand without `connect` is a rescan, so getting one first proves that the failed
    // connect queued nothing ahead of it.
    EXPECT_EQ(queued_before_a_rescan(*this), helix::SessionCommand{}) << typed;
  }
  // The status and both endpoints, once each: a page that answers is not asked again.
  EXPECT_THAT(web_page.request_lines(),
              ElementsAre(testing::StartsWith("GET /getStatus "),
                          testing::StartsWith("GET /b2gci.fcgi?status&time="),
                          testing::StartsWith("GET /b2cgi.fcgi?status&time=")));
  EXPECT_FALSE(woken());
}

TEST_F(Connection, HelloGivesTheUnitsGreetingAndLogsIt) {
  connect();
  // Started after connect(), so the exact list of lines below holds nothing logged while
  // connecting.
  const LogCapture log;
  EXPECT_EQ(answer_to(PageCall("helix_hello")), R"("Vevidoz Helix Sitting Room 3.4.1")");
  // The quotes, the line break and the backslash must come out escaped in the log, so that one
  // greeting stays on one line whatever the unit sends.
  unit().change([](sim::State& state) { state.greeting.reply = "Vevidoz \"B3\"\nforged line\\"; });
  EXPECT_EQ(answer_to(PageCall("helix_hello")), R"("Vevidoz \"B3\"\nforged line\\")");
  // A unit that keeps silent gives "null" and a logged None, not a failure.
  unit().change([](sim::State& state) { state.greeting.answer = false; });
  EXPECT_EQ(answer_to(PageCall("helix_hello")), "null");
  EXPECT_THAT(
      log.lines(),
      ElementsAre(
          R"([corvani_lib::commands][INFO] The unit answered Hello: Some("Vevidoz Helix Sitting Room 3.4.1"))",
          R"([corvani_lib::commands][INFO] The unit answered Hello: Some("Vevidoz \"B3\"\nforged line\\"))",
          "[corvani_lib::commands][INFO] The unit answered Hello: None"));
  // The greeting was asked for by datagram, which is why no HTTP target is recorded.
  EXPECT_THAT(unit().datagrams(), testing::Not(IsEmpty()));
  EXPECT_THAT(targets(), IsEmpty());
  EXPECT_FALSE(woken());
}

TEST_F(Connection, HelloToAUnitKnownOnlyByAnIpv6AddressGivesNothing) {
  // No unit is started: the session is simply told that it is connected to the IPv6 address. The
  // command must then answer as it does for a silent unit.
  session().set_connected(helix::UnitStatus{.raw = JsonObject()}, {"::1", 80});
  const LogCapture log;
  EXPECT_EQ(answer_to(PageCall("helix_hello")), "null");
  EXPECT_THAT(log.lines(),
              ElementsAre("[corvani_lib::commands][INFO] The unit answered Hello: None"));
}

}  // namespace
}  // namespace corvani::test
