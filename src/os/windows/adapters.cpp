#include "os/adapters.h"

#include <winsock2.h>

#include <iphlpapi.h>
#include <ws2tcpip.h>

namespace corvani::os {
namespace {

// The size that the documentation suggests; a machine with many adapters asks for more.
constexpr ULONG kFirstBufferBytes = 15 * 1024;
constexpr int kMostTries = 4;
constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                         GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;

// The list as the system gives it, in a buffer of records so that they are aligned.
std::vector<IP_ADAPTER_ADDRESSES> read_adapters() {
  ULONG bytes = kFirstBufferBytes;
  for (int attempt = 0; attempt < kMostTries; ++attempt) {
    std::vector<IP_ADAPTER_ADDRESSES> buffer(bytes / sizeof(IP_ADAPTER_ADDRESSES) + 1);
    bytes = static_cast<ULONG>(buffer.size() * sizeof(IP_ADAPTER_ADDRESSES));
    const ULONG result = GetAdaptersAddresses(AF_INET, kFlags, nullptr, buffer.data(), &bytes);
    if (result == NO_ERROR) {
      return buffer;
    }
    // The list may grow between asking for its size and reading it, so this can repeat.
    if (result != ERROR_BUFFER_OVERFLOW) {
      break;
    }
  }
  return {};
}

}  // namespace

std::vector<AdapterAddress> adapter_addresses() {
  const std::vector<IP_ADAPTER_ADDRESSES> buffer = read_adapters();
  std::vector<AdapterAddress> addresses;
  for (const IP_ADAPTER_ADDRESSES* adapter = buffer.empty() ? nullptr : buffer.data(); adapter;
       adapter = adapter->Next) {
    for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress; unicast;
         unicast = unicast->Next) {
      const SOCKADDR* address = unicast->Address.lpSockaddr;
      if (!address || address->sa_family != AF_INET) {
        continue;
      }
      addresses.push_back({
          .address = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr),
          .prefix_length = unicast->OnLinkPrefixLength,
          .up = adapter->OperStatus == IfOperStatusUp,
          .point_to_point = adapter->IfType == IF_TYPE_TUNNEL || adapter->IfType == IF_TYPE_PPP,
      });
    }
  }
  return addresses;
}

}  // namespace corvani::os
