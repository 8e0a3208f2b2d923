#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/async/task.h"

namespace corvani {

// The IPv4 addresses of a host name, or of an address written out, in the order in which the
// system gives them. Empty when the look-up fails or finds IPv6 addresses only.
Task<std::vector<std::uint32_t>> ipv4_addresses_of(std::string host);

}  // namespace corvani
