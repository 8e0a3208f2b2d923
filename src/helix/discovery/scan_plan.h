#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "helix/ipv4.h"
#include "os/adapters.h"

namespace corvani::helix {

inline constexpr std::uint16_t kHelloPort = 1956;

// An IPv4 address (192.168.1.23 is 0xC0A80117) and a port.
struct Ipv4Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;

  bool operator==(const Ipv4Endpoint&) const = default;
};

// One of the machine's own networks: an address of an adapter and its prefix length.
struct ScanNetwork {
  std::uint32_t address = 0;
  std::uint8_t prefix_length = 0;

  bool operator==(const ScanNetwork&) const = default;
};

// What one search of the local networks covers.
struct ScanPlan {
  std::vector<Ipv4Endpoint> broadcast_targets;  // Where the greeting goes, on `kHelloPort`.
  std::vector<Ipv4Endpoint> nearby;             // The machine's own /24 blocks, swept first.
  std::vector<Ipv4Endpoint> wide;               // The blocks around them, swept last.
  std::vector<std::string> network_names;       // "192.168.1.0/24", shown with the progress.
  std::uint16_t probe_port = 0;                 // The HTTP port of the sweeps.

  bool operator==(const ScanPlan&) const = default;
};

using ScanPlanProvider = std::function<ScanPlan()>;

// "192.168.1.0/24": the network's address and its prefix length.
std::string network_name(const ScanNetwork& network);

// The private IPv4 networks that are worth a search, one address of each, in the system's order.
std::vector<ScanNetwork> scan_networks(const std::vector<os::AdapterAddress>& adapters);
std::vector<ScanNetwork> scan_networks();

ScanPlan build_scan_plan(const std::vector<ScanNetwork>& networks, std::uint16_t probe_port);

ScanPlan plan_scan(std::uint16_t probe_port);

// Plans every search on the networks of the moment, for units on port 80.
ScanPlan scan_plan_provider();

}  // namespace corvani::helix
