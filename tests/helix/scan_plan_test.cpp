/*
 * Checks how a search picks its addresses: which adapters count as networks, and which addresses
 * of those networks are probed in which order. The plan tests hand made-up networks to
 * `build_scan_plan`, and `runs` folds the long lists into ranges that still show order and gaps.
 * The last test goes through the real adapters, so it changes the network setup that it runs in.
 */
#include "helix/discovery/scan_plan.h"

#include <gmock/gmock.h>

#include "helix/ipv4.h"
#include "support/tasks.h"

namespace corvani::helix {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr std::uint16_t kPort = 80;

// The first part lands in the highest byte, so that adding 1 gives the next address: ip(10, 0, 5,
// 7) is 0x0A000507. Each part is widened before its shift, as 192 << 24 would reach the sign bit
// of an int.
std::uint32_t ip(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return std::uint32_t{a} << 24 | std::uint32_t{b} << 16 | std::uint32_t{c} << 8 | d;
}

// The addresses of a list as "first..last" runs of consecutive ones.
std::vector<std::string> runs(const std::vector<Ipv4Endpoint>& endpoints) {
  std::vector<std::string> texts;
  for (std::size_t start = 0; start < endpoints.size();) {
    std::size_t end = start;
    // Only a step of exactly +1 goes on with a run, so a list that is out of order or repeats an
    // address shows up as an extra run. A lone address reads "a..a".
    while (end + 1 < endpoints.size() && endpoints[end + 1].address == endpoints[end].address + 1) {
      ++end;
    }
    texts.push_back(ipv4_text(endpoints[start].address) + ".." + ipv4_text(endpoints[end].address));
    start = end + 1;
  }
  return texts;
}

os::AdapterAddress adapter(std::uint32_t address, std::uint8_t prefix) {
  return {.address = address, .prefix_length = prefix, .up = true, .point_to_point = false};
}

TEST(ScanPlan, SweepsTheOwnBlockFirstAndTheNearestBlocksAfter) {
  struct Case {
    ScanNetwork network;
    std::vector<std::string> nearby;
    std::vector<std::string> wide;
  };
  for (const auto& [network, nearby, wide] : std::vector<Case>{
           {{ip(192, 168, 1, 23), 24}, {"192.168.1.1..192.168.1.254"}, {}},
           {{ip(10, 0, 5, 7), 16},
            {"10.0.5.0..10.0.5.255"},
            {"10.0.4.0..10.0.4.255", "10.0.6.0..10.0.6.255", "10.0.3.0..10.0.3.255",
             "10.0.7.0..10.0.7.255"}},
           {{ip(172, 16, 0, 9), 16}, {"172.16.0.1..172.16.0.255"}, {"172.16.1.0..172.16.4.255"}},
           {{ip(192, 168, 1, 5), 26}, {"192.168.1.1..192.168.1.62"}, {}},
           {{ip(192, 168, 1, 200), 23},
            {"192.168.1.0..192.168.1.254"},
            {"192.168.0.1..192.168.0.255"}},
       }) {
    const ScanPlan plan = build_scan_plan({network}, kPort);
    EXPECT_EQ(runs(plan.nearby), nearby) << network_name(network);
    EXPECT_EQ(runs(plan.wide), wide) << network_name(network);
    EXPECT_EQ(plan.probe_port, kPort);
  }
}

TEST(ScanPlan, GreetsEveryNetworkOnceAndNamesIt) {
  const ScanPlan plan = build_scan_plan({{ip(192, 168, 1, 23), 24}, {ip(10, 0, 5, 7), 16}}, kPort);
  // The general broadcast address comes first and once, then the last address of each network, in
  // the order given.
  EXPECT_THAT(plan.broadcast_targets, ElementsAre(Ipv4Endpoint{ip(255, 255, 255, 255), kHelloPort},
                                                  Ipv4Endpoint{ip(192, 168, 1, 255), kHelloPort},
                                                  Ipv4Endpoint{ip(10, 0, 255, 255), kHelloPort}));
  EXPECT_THAT(plan.network_names, ElementsAre("192.168.1.0/24", "10.0.0.0/16"));
  for (const auto& endpoint : plan.nearby) {
    ASSERT_EQ(endpoint.port, kPort);
  }
}

TEST(ScanPlan, NoNetworkMeansNothingToSearchAtAll) {
  // Not even the general broadcast is left, so an empty plan sends nothing.
  EXPECT_EQ(build_scan_plan({}, kPort), ScanPlan{.probe_port = kPort});
}

TEST(ScanPlan, TheWideListStopsAtItsCapAndNeverRepeatsAnAddress) {
  const ScanPlan plan =
      build_scan_plan({{ip(10, 1, 0, 1), 16}, {ip(10, 2, 0, 1), 16}, {ip(10, 3, 0, 1), 16}}, kPort);
  // Each network would add 4 blocks of 256, so the first two fill the cap, 2 * 4 * 256 = 2048, and
  // the third gets no wide block. The nearby list still holds all three own blocks, 255 addresses
  // each without the network address.
  EXPECT_EQ(plan.wide.size(), 2048U);
  EXPECT_EQ(runs(plan.wide).back(), "10.2.1.0..10.2.4.255");
  EXPECT_EQ(plan.nearby.size(), 3U * 255U);
}

TEST(ScanPlan, TwoAddressesInOneBlockSweepItOnce) {
  const ScanPlan plan = build_scan_plan({{ip(10, 0, 5, 7), 16}, {ip(10, 0, 6, 7), 16}}, kPort);
  EXPECT_THAT(runs(plan.nearby), ElementsAre("10.0.5.0..10.0.6.255"));
  EXPECT_THAT(plan.network_names, ElementsAre("10.0.0.0/16"));
  // Each address's wide blocks lie around its own block, less what is near or listed already.
  EXPECT_THAT(runs(plan.wide),
              ElementsAre("10.0.4.0..10.0.4.255", "10.0.3.0..10.0.3.255", "10.0.7.0..10.0.8.255"));
}

TEST(ScanNetworks, KeepsOnlyPrivateNetworksThatAreUpAndNotPointToPoint) {
  os::AdapterAddress down = adapter(ip(192, 168, 7, 1), 24);
  down.up = false;
  os::AdapterAddress tunnel = adapter(ip(10, 8, 0, 2), 24);
  tunnel.point_to_point = true;
  EXPECT_THAT(scan_networks({
                  adapter(ip(127, 0, 0, 1), 8),
                  adapter(ip(169, 254, 3, 4), 16),
                  adapter(ip(100, 64, 0, 5), 10),
                  adapter(ip(192, 168, 1, 5), 31),
                  adapter(ip(10, 0, 0, 5), 7),
                  adapter(ip(8, 8, 8, 8), 24),
                  down,
                  tunnel,
                  adapter(ip(172, 31, 2, 3), 20),
                  adapter(ip(192, 168, 1, 23), 24),
                  adapter(ip(192, 168, 1, 99), 24),
                  adapter(ip(10, 0, 0, 5), 8),
              }),
              ElementsAre(ScanNetwork{ip(172, 31, 2, 3), 20}, ScanNetwork{ip(192, 168, 1, 23), 24},
                          ScanNetwork{ip(10, 0, 0, 5), 8}));
}

TEST(ScanNetworks, ReadsTheMachinesAdapters) {
  // Needs the right to create interfaces, and fails if `scan0` exists already. The `&&` chain
  // gives 0 only when every step worked.
  ASSERT_EQ(std::system("ip link add scan0 type veth peer name scan1 && "
                        "ip address add 192.168.77.5/24 dev scan0 && "
                        "ip address add 10.9.8.7/16 dev scan1 && "
                        "ip link set scan0 up && ip link set scan1 up"),
            0);
  // The pair counts as up once both ends have come up, a moment later.
  EXPECT_TRUE(test::eventually([] { return plan_scan(kPort).network_names.size() == 2; }));
  EXPECT_THAT(plan_scan(kPort).network_names,
              UnorderedElementsAre("192.168.77.0/24", "10.9.0.0/16"));
}

}  // namespace
}  // namespace corvani::helix
