/*
 * Works out which addresses a search of the local networks covers. Adapters are filtered to usable
 * networks, and each network gives a broadcast target, the hosts of its own 256-address block, and
 * hosts of the blocks around that one. Addresses are handled as host-order integers, so blocks and
 * ranges are plain arithmetic. The nearby list is finished for all networks before the wide one
 * starts, which lets the wide one leave out whatever is already covered.
 */
#include "helix/discovery/scan_plan.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "helix/address.h"
#include "helix/ipv4.h"

namespace corvani::helix {
namespace {

constexpr std::uint8_t kWidestPrefix = 8;
constexpr std::uint8_t kNarrowestPrefix = 30;  // A /31 or /32 has no hosts to look at.
constexpr std::uint32_t kBlockSize = 256;
constexpr std::uint32_t kWideBlocksEachSide = 16;
constexpr std::size_t kWidePerNetwork = 1024;
constexpr std::size_t kWideInAll = 2048;
constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;

struct Range {
  std::uint32_t first = 0;
  std::uint32_t last = 0;

  bool contains(std::uint32_t address) const { return first <= address && address <= last; }
};

// Prefix 0 is a case of its own because shifting a 32-bit value by 32 is undefined. A /24 gives
// 0xFFFFFF00.
std::uint32_t network_mask(std::uint8_t prefix_length) {
  return prefix_length == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix_length);
}

std::uint32_t network_address(const ScanNetwork& network) {
  return network.address & network_mask(network.prefix_length);
}

std::uint32_t broadcast_address(const ScanNetwork& network) {
  return network.address | ~network_mask(network.prefix_length);
}

Range host_range(const ScanNetwork& network) {
  return {network_address(network) + 1, broadcast_address(network) - 1};
}

std::uint32_t block_of(std::uint32_t address) { return address / kBlockSize; }

void append_hosts_of_block(std::uint32_t block, const Range& hosts,
                           std::vector<std::uint32_t>& addresses) {
  for (std::uint32_t offset = 0; offset < kBlockSize; ++offset) {
    const std::uint32_t address = block * kBlockSize + offset;
    if (hosts.contains(address)) {
      addresses.push_back(address);
    }
  }
}

// The network's other blocks up to 16 away from its own, nearest first and the lower one first at
// the same distance, cut at 1,024 addresses.
std::vector<std::uint32_t> wide_candidates(const ScanNetwork& network) {
  const Range hosts = host_range(network);
  // For a /24 or narrower, first and last are the same block, so the loop below finds nothing and
  // the network has no wide part.
  const Range blocks{block_of(network_address(network)), block_of(broadcast_address(network))};
  const std::uint32_t own = block_of(network.address);
  std::vector<std::uint32_t> addresses;
  for (std::uint32_t distance = 1; distance <= kWideBlocksEachSide; ++distance) {
    // The first test keeps the unsigned subtraction from wrapping below zero.
    if (own >= distance && blocks.contains(own - distance)) {
      append_hosts_of_block(own - distance, hosts, addresses);
    }
    if (blocks.contains(own + distance)) {
      append_hosts_of_block(own + distance, hosts, addresses);
    }
  }
  // Cut after the loop, so the nearest blocks survive. Four full blocks reach the limit, which in
  // the middle of a large network means two on each side.
  addresses.resize(std::min(addresses.size(), kWidePerNetwork));
  return addresses;
}

}  // namespace

std::string network_name(const ScanNetwork& network) {
  return fmt::format("{}/{}", ipv4_text(network_address(network)), network.prefix_length);
}

std::vector<ScanNetwork> scan_networks(const std::vector<os::AdapterAddress>& adapters) {
  std::vector<ScanNetwork> networks;
  std::unordered_set<std::string> names;
  for (const os::AdapterAddress& adapter : adapters) {
    const bool usable =
        !is_loopback_ipv4(adapter.address) && !is_link_local_ipv4(adapter.address) &&
        !adapter.point_to_point && adapter.up && is_private_ipv4(adapter.address) &&
        adapter.prefix_length >= kWidestPrefix && adapter.prefix_length <= kNarrowestPrefix;
    const ScanNetwork network{adapter.address, adapter.prefix_length};
    // The usable test comes first, so a rejected adapter never claims a name that a usable one
    // needs.
    if (usable && names.insert(network_name(network)).second) {
      networks.push_back(network);
    }
  }
  return networks;
}

std::vector<ScanNetwork> scan_networks() { return scan_networks(os::adapter_addresses()); }

ScanPlan build_scan_plan(const std::vector<ScanNetwork>& networks, std::uint16_t probe_port) {
  ScanPlan plan{.probe_port = probe_port};
  if (networks.empty()) {
    return plan;
  }
  plan.broadcast_targets.push_back({kLimitedBroadcast, kHelloPort});

  std::unordered_set<std::uint32_t> nearby;
  for (const ScanNetwork& network : networks) {
    std::string name = network_name(network);
    // The caller may pass two addresses of one network. Its name and broadcast target are listed
    // once, but the block around each address is still added to nearby.
    if (std::ranges::find(plan.network_names, name) == plan.network_names.end()) {
      plan.network_names.push_back(std::move(name));
      plan.broadcast_targets.push_back({broadcast_address(network), kHelloPort});
    }
    std::vector<std::uint32_t> own_block;
    append_hosts_of_block(block_of(network.address), host_range(network), own_block);
    for (const std::uint32_t address : own_block) {
      if (nearby.insert(address).second) {
        plan.nearby.push_back({address, probe_port});
      }
    }
  }

  std::unordered_set<std::uint32_t> wide;
  for (const ScanNetwork& network : networks) {
    for (const std::uint32_t address : wide_candidates(network)) {
      // The limit spans all networks, in their order, so earlier ones can use it up. The insert
      // comes last and records just those addresses that join the plan.
      if (plan.wide.size() < kWideInAll && !nearby.contains(address) &&
          wide.insert(address).second) {
        plan.wide.push_back({address, probe_port});
      }
    }
  }
  return plan;
}

ScanPlan plan_scan(std::uint16_t probe_port) {
  return build_scan_plan(scan_networks(), probe_port);
}

ScanPlan scan_plan_provider() { return plan_scan(kDefaultUnitPort); }

}  // namespace corvani::helix
