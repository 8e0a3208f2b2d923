/*
 * Lists the IPv4 addresses of the network adapters by walking the linked list that `getifaddrs`
 * allocates, with addresses and masks turned into host byte order.
 */
#include "os/adapters.h"

#include <bit>
#include <memory>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace corvani::os {
namespace {

std::uint32_t number_of(const sockaddr* address) {
  return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

}  // namespace

std::vector<AdapterAddress> adapter_addresses() {
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) {
    return {};
  }
  const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> list(first, freeifaddrs);

  std::vector<AdapterAddress> addresses;
  for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
    // An entry may have no address at all, so the pointer is tested before the family is read.
    if (entry->ifa_addr && entry->ifa_netmask && entry->ifa_addr->sa_family == AF_INET) {
      addresses.push_back({
          .address = number_of(entry->ifa_addr),
          .prefix_length = static_cast<std::uint8_t>(std::popcount(number_of(entry->ifa_netmask))),
          // IFF_UP alone is also set while the cable is out.
          .up = (entry->ifa_flags & IFF_RUNNING) != 0,
          .point_to_point = (entry->ifa_flags & IFF_POINTOPOINT) != 0,
      });
    }
  }
  return addresses;
}

}  // namespace corvani::os
