#include "helix/client/probe.h"

#include <gmock/gmock.h>

#include "helix/client/family.h"
#include "helix/client/zone_choice.h"
#include "sim_unit.h"
#include "support/log_capture.h"
#include "support/raw_server.h"
#include "support/tasks.h"

namespace corvani::helix {
namespace {

using corvani::test::address_of;
using corvani::test::run;
using corvani::test::started_unit;
using testing::ElementsAre;
using testing::MatchesRegex;
using testing::SizeIs;

constexpr Duration kProbeTimeout = 3s;

UnitResult<UnitStatus> probe(UnitClient& client, const DeviceAddr& address,
                             Duration timeout = kProbeTimeout) {
  return run(probe_status(client, address, timeout));
}

UnitResult<UnitStatus> poll(UnitClient& client, const DeviceAddr& address) {
  return run(fetch_cgi_status(client, address, "b2cgi.fcgi", 2500ms, RetryPolicy::never));
}

std::unexpected<CommandError> no_unit_at(const DeviceAddr& address) {
  return std::unexpected<CommandError>(CommandError::NotAHelix{.address = address});
}

TEST(Probe, TellsTheFamiliesApartAndRemembersWhichItFound) {
  struct Case {
    sim::Family family;
    std::string cgi;
    DeviceFamily found;
    std::string zone;
    std::optional<std::string> endpoint;
    std::vector<std::string> asked;
  };
  const std::string time = "&time=[0-9]+";
  for (const auto& [family, cgi, found, zone, endpoint, asked] : {
           Case{sim::Family::helix,
                "b2cgi.fcgi",
                DeviceFamily::helix,
                "Sitting Room",
                std::nullopt,
                {"/getStatus"}},
           Case{sim::Family::b3,
                "b2gci.fcgi",
                DeviceFamily::b_series,
                "Vevidoz speakers",
                "b2gci.fcgi",
                {"/getStatus", R"(/b2gci\.fcgi\?status)" + time}},
           Case{sim::Family::b2,
                "b2cgi.fcgi",
                DeviceFamily::b_series,
                "Vevidoz speakers",
                "b2cgi.fcgi",
                {"/getStatus", R"(/b2gci\.fcgi\?status)" + time, R"(/b2cgi\.fcgi\?status)" + time}},
       }) {
    const auto unit = started_unit(family, cgi);
    UnitClient client;
    remember_cgi(client, address_of(*unit), "b2cgi.fcgi");
    const auto status = probe(client, address_of(*unit));
    ASSERT_TRUE(status) << to_string(status.error());
    EXPECT_EQ(status->family, found);
    EXPECT_EQ(status->zone, zone);
    EXPECT_EQ(unit_cgi(client, address_of(*unit)), endpoint);
    const auto targets = unit->targets();
    ASSERT_THAT(targets, SizeIs(asked.size()));
    for (std::size_t i = 0; i < asked.size(); ++i) {
      EXPECT_THAT(targets[i], MatchesRegex(asked[i]));
    }
  }
}

TEST(Probe, WhatIsNoUnitIsNotAHelixAndSilenceIsNoAnswer) {
  struct Case {
    sim::Fault fault;
    std::size_t asked;
    bool not_a_helix;
  };
  for (const auto& [fault, asked, not_a_helix] : {
           Case{sim::Fault::not_json(), 3, true},
           Case{sim::Fault::status(404), 3, true},
           Case{sim::Fault::status(301, "/elsewhere"), 3, true},
           Case{sim::Fault::body("{\"version\": \"3\"}"), 3, true},
           Case{sim::Fault::body(std::string(100'000, '[')), 3, true},
           Case{sim::Fault::endless(), 3, true},
           Case{sim::Fault::sized(kUnitReplyLimit + 1, sim::Fault::Length::chunked), 3, true},
           Case{sim::Fault::cut(), 1, false},
           Case{sim::Fault::cut_short(), 1, false},
           Case{sim::Fault::silent(), 1, false},
       }) {
    const auto unit = started_unit();
    unit->add_fault(fault);
    UnitClient client;
    // Short only where the time-out is what ends the probe.
    const auto timeout = fault.kind == sim::Fault::Kind::silent ? 300ms : kProbeTimeout;
    const auto status = probe(client, address_of(*unit), timeout);
    if (not_a_helix) {
      EXPECT_EQ(status, no_unit_at(address_of(*unit)));
    } else {
      ASSERT_FALSE(status);
      EXPECT_TRUE(status.error().unit_did_not_answer()) << to_string(status.error());
    }
    EXPECT_THAT(unit->targets(), SizeIs(asked));
    EXPECT_EQ(unit_cgi(client, address_of(*unit)), std::nullopt);
  }
}

TEST(Probe, ARefusedConnectionIsUnreachableAtOnce) {
  UnitClient client;
  EXPECT_EQ(probe(client, {"127.0.0.1", corvani::test::closed_port()}),
            std::unexpected<CommandError>(CommandError::Unreachable{.connect = true}));
}

TEST(Probe, IsNotHeldUpByRequestsInTheQueue) {
  const auto unit = started_unit();
  unit->add_fault(sim::Fault::silent().only("busy"));
  UnitClient client;
  Runtime runtime;
  for (int i = 0; i < 2; ++i) {
    runtime.spawn([](UnitClient& client, DeviceAddr address) -> Task<void> {
      co_await send_unit_request(std::nullopt, 30s, client, std::move(address), "busy",
                                 kUnitReplyLimit, RetryPolicy::never);
    }(client, address_of(*unit)));
  }
  ASSERT_TRUE(unit->wait_for([](const auto& requests) { return requests.size() == 1; }));
  EXPECT_TRUE(probe(client, address_of(*unit)));
  EXPECT_THAT(unit->targets(), ElementsAre("/busy", "/getStatus"));
}

TEST(CgiStatus, LaysTheChosenRoomAndTheRadioBrowsingOverTheUnitsOwnStatus) {
  const auto unit = started_unit(sim::Family::b3);
  const auto address = address_of(*unit);
  UnitClient client;
  remember_cgi(client, address, "b2cgi.fcgi");
  client.radio.set(address, {.breadcrumbs = {"Top", "Jazz"}});

  const auto own = poll(client, address);
  ASSERT_TRUE(own) << to_string(own.error());
  EXPECT_EQ(own->track, "Folded Boats");
  EXPECT_EQ(own->zone, "Vevidoz speakers");
  EXPECT_THAT(own->zones, ElementsAre("Vevidoz speakers", "Kitchen", "Landing"));
  EXPECT_EQ(own->breadcrumbs, "Top>Jazz");
  EXPECT_THAT(unit->targets(), ElementsAre(MatchesRegex(R"(/b2cgi\.fcgi\?status&time=[0-9]+)")));

  client.zones.set(address, 1);
  unit->clear_record();
  const auto kitchen = poll(client, address);
  ASSERT_TRUE(kitchen) << to_string(kitchen.error());
  EXPECT_EQ(kitchen->zone, "Kitchen");
  EXPECT_EQ(kitchen->track, "Low Tide at Kell");
  EXPECT_EQ(kitchen->volume, 25);
  EXPECT_TRUE(kitchen->raw.as_object().contains("sonosRoom"));
  EXPECT_THAT(unit->targets(),
              ElementsAre(MatchesRegex(R"(/b2cgi\.fcgi\?status&time=[0-9]+)"),
                          MatchesRegex(R"(/b2cgi\.fcgi\?sonosStatus&sonos=0&time=[0-9]+)")));
}

TEST(CgiStatus, ARoomThatHasGoneFallsBackToTheUnitsOwnSpeakers) {
  const auto unit = started_unit(sim::Family::b3);
  const auto address = address_of(*unit);
  UnitClient client;
  client.zones.set(address, 2);  // The Garden Room, which is not active.
  const auto status = poll(client, address);
  ASSERT_TRUE(status) << to_string(status.error());
  EXPECT_EQ(status->zone, "Vevidoz speakers");
  EXPECT_EQ(zone_index(client, address), 0U);
  EXPECT_THAT(unit->targets(), SizeIs(1));
}

TEST(CgiStatus, KeepsTheUnitsOwnStatusWhenTheRoomsDoesNotCome) {
  const auto unit = started_unit(sim::Family::b3);
  const auto address = address_of(*unit);
  unit->add_fault(sim::Fault::status(500).only("sonosStatus"));
  UnitClient client;
  client.zones.set(address, 3);
  const corvani::test::LogCapture log;
  const auto status = poll(client, address);
  ASSERT_TRUE(status) << to_string(status.error());
  EXPECT_EQ(status->zone, "Landing");
  EXPECT_EQ(status->track, "Folded Boats");
  EXPECT_THAT(log.lines(), ElementsAre("[corvani_lib::helix::client][WARN] The Sonos room's status "
                                       "didn't come: The Vevidoz answered with an error (HTTP "
                                       "500)."));
  EXPECT_THAT(unit->targets(), ElementsAre(testing::_, testing::HasSubstr("sonosStatus&sonos=2")));
}

TEST(CgiStatus, AReplyThatIsNoStatusIsNotAHelix) {
  for (auto fault : {sim::Fault::not_json(), sim::Fault::body(R"({"volume": 3})")}) {
    const auto unit = started_unit(sim::Family::b3);
    unit->add_fault(std::move(fault));
    UnitClient client;
    EXPECT_EQ(poll(client, address_of(*unit)), no_unit_at(address_of(*unit)));
  }
}

TEST(FetchStatus, AsksEachFamilyInItsOwnWayAndTriesAgainAfterALostAnswer) {
  for (const auto family : {sim::Family::helix, sim::Family::b2}) {
    const auto unit = started_unit(family);
    UnitClient client;
    ASSERT_TRUE(probe(client, address_of(*unit)));
    unit->clear_record();
    unit->add_fault(sim::Fault::cut().times(1));
    const auto status = run(fetch_status(client, address_of(*unit)));
    ASSERT_TRUE(status) << to_string(status.error());
    const std::string asked =
        family == sim::Family::helix ? "/getStatus" : R"(/b2cgi\.fcgi\?status&time=[0-9]+)";
    const auto targets = unit->targets();
    ASSERT_THAT(targets, ElementsAre(MatchesRegex(asked), MatchesRegex(asked)));
    EXPECT_EQ(targets[0], targets[1]);
  }
}

}  // namespace
}  // namespace corvani::helix
