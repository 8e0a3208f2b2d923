/*
 * Runs the sweep over real sockets, against simulated units on a test network or on loopback. A
 * sweep takes a list of addresses, tries to connect to each, and confirms the ones that accept by
 * asking for a status. It reports its progress on the way and returns the units found along with
 * the addresses worth trying again. The later tests take its parts alone: the limit on
 * simultaneous probes, the confirming of one address, and the order in which units are listed.
 */
#include "helix/discovery/sweep.h"

#include <thread>

#include <gmock/gmock.h>

#include "sim/sim.h"
#include "support/lan.h"
#include "support/tasks.h"

namespace corvani::helix {
namespace {

using test::run;
using testing::ElementsAre;
using testing::SizeIs;

constexpr SweepTimings kTimings{.connect = 150ms, .confirm_timeout = 300ms, .confirm_pause = 20ms};

// Addresses are numbers with the first part in the highest byte, so `kNetwork | 20` is 10.77.1.20.
constexpr std::uint32_t kNetwork = 0x0A4D0100;  // 10.77.1.0

// A greeting port of 0 makes the unit greet nobody, so it can be found by its address alone.
std::unique_ptr<sim::Unit> unit_at(test::Lan::Host& host, const std::string& address) {
  auto unit = host.run([&] {
    return std::make_unique<sim::Unit>(
        sim::Options{.address = address, .port = kDefaultUnitPort, .greeting_port = 0});
  });
  EXPECT_TRUE(unit->start());
  return unit;
}

TEST(Sweep, ConfirmsTheUnitsAndKeepsWhatGaveNoAnswerForALaterLook) {
  test::Lan lan("10.77.1.1/24");
  lan.add_host("10.77.1.20/24");  // Refuses: nothing listens there.
  const auto unit = unit_at(lan.add_host("10.77.1.30/24"), "10.77.1.30");
  // Nothing at all is at 10.77.1.40.
  const std::vector<Ipv4Endpoint> addresses{
      {kNetwork | 20, kDefaultUnitPort},
      {kNetwork | 40, kDefaultUnitPort},
      {kNetwork | 30, kDefaultUnitPort},
  };
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  UnitClient client;
  const SweepResult result = run(sweep_addresses(
      addresses, kTimings, client,
      [&](std::uint64_t scanned, std::uint64_t total) { reports.emplace_back(scanned, total); }));

  ASSERT_THAT(result.found, SizeIs(1));
  EXPECT_EQ(result.found[0].device, (DeviceAddr{"10.77.1.30", kDefaultUnitPort}));
  // The refusal from .20 is an answer, so that address is neither found nor tried again. Silence
  // from .40 leaves it open whether a unit is there.
  EXPECT_THAT(result.retry, ElementsAre(Ipv4Endpoint{kNetwork | 40, kDefaultUnitPort}));
  // The first report comes before any address is done, and then the count rises by one for each,
  // in whatever order they finish.
  EXPECT_THAT(reports, ElementsAre(std::pair<std::uint64_t, std::uint64_t>{0, 3},
                                   std::pair<std::uint64_t, std::uint64_t>{1, 3},
                                   std::pair<std::uint64_t, std::uint64_t>{2, 3},
                                   std::pair<std::uint64_t, std::uint64_t>{3, 3}));
  // An empty list gives an empty result without a single report, not even 0 of 0.
  EXPECT_EQ(run(sweep_addresses({}, kTimings, client, [](auto...) { FAIL(); })), SweepResult{});
}

TEST(Sweep, HasAtMost128ProbesInFlight) {
  test::Lan lan("10.77.1.1/16");  // Nothing answers beyond the machine's own address.
  std::vector<Ipv4Endpoint> addresses;
  for (std::uint32_t host = 0; host < 200; ++host) {
    addresses.push_back({0x0A4D0200 + host, kDefaultUnitPort});
  }
  SweepTimings timings = kTimings;
  timings.connect = 1s;  // Long enough to count the first probes while they wait.
  UnitClient client;
  Runtime runtime;
  const SweepProgress ignore = [](auto...) {};
  auto swept = test::start(runtime, sweep_addresses(addresses, timings, client, ignore));
  // Waits for most of the first probes, then pauses, so that any started beyond the limit would
  // show in the exact count.
  ASSERT_TRUE(test::eventually([] { return test::connecting_sockets() >= 100; }));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(test::connecting_sockets(), 128);
  // Every connection ran out of time, so each address comes back for another try.
  EXPECT_THAT(swept.get().retry, SizeIs(addresses.size()));
}

TEST(Sweep, AskingAnAddressTriesAgainOnlyWhenNothingAnswered) {
  sim::Unit unit({.greeting_port = 0});
  ASSERT_TRUE(unit.start());
  const DeviceAddr address{"127.0.0.1", unit.port()};
  UnitClient client;
  EXPECT_TRUE(std::holds_alternative<probe::Found>(
      run(confirm_unit(client, address, kTimings.confirm_timeout, kTimings.confirm_pause))));

  unit.add_fault(sim::Fault::not_json());
  // Forgets the earlier requests, so that the count below covers this one call.
  unit.clear_record();
  EXPECT_EQ(run(confirm_unit(client, address, kTimings.confirm_timeout, kTimings.confirm_pause)),
            ProbeOutcome(probe::NotAUnit{}));
  // Taken now because the record is cleared again before the next case.
  const auto not_json_requests = unit.requests().size();

  unit.clear_faults();
  unit.add_fault(sim::Fault::silent());
  unit.clear_record();
  EXPECT_EQ(run(confirm_unit(client, address, kTimings.confirm_timeout, kTimings.confirm_pause)),
            ProbeOutcome(probe::NoAnswer{}));
  // A silent unit gets one request per try, so two requests mean exactly one repeat. A reply that
  // isn't JSON is still an answer and isn't asked for again.
  EXPECT_TRUE(unit.wait_for([](const auto& requests) { return requests.size() == 2; }));
  // One try: the Helix status and the two endpoints of a B-series unit.
  EXPECT_EQ(not_json_requests, 3U);
}

TEST(Sweep, OrdersUnitsByTheTextOfTheirHost) {
  // The ports serve to tell the units apart after sorting.
  std::vector<Candidate> units{{{"10.0.0.9", 80}, {}},
                               {{"10.0.0.10", 81}, {}},
                               {{"10.0.0.9", 82}, {}},
                               {{"10.0.0.1", 80}, {}}};
  sort_by_host(units);
  std::vector<std::uint16_t> ports;
  for (const Candidate& unit : units) {
    ports.push_back(unit.device.port);
  }
  EXPECT_THAT(ports, ElementsAre(80, 81, 80, 82));
}

}  // namespace
}  // namespace corvani::helix
