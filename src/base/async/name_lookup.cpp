#include "base/async/name_lookup.h"

#include <boost/asio/ip/udp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace corvani {

namespace asio = boost::asio;
using udp = asio::ip::udp;

Task<std::vector<std::uint32_t>> ipv4_addresses_of(std::string host) {
  std::vector<std::uint32_t> addresses;
  if (host.empty()) {
    co_return addresses;  // The system would take it for this machine.
  }
  udp::resolver resolver(co_await asio::this_coro::executor);
  boost::system::error_code error;
  // Without the usual "only families that an adapter has" rule: an isolated machine has loopback
  // alone, which that rule does not count.
  const auto found = co_await resolver.async_resolve(
      host, "0", udp::resolver::numeric_service, asio::redirect_error(asio::use_awaitable, error));
  if (error) {
    co_return addresses;
  }
  for (const auto& entry : found) {
    const auto address = entry.endpoint().address();
    if (address.is_v4()) {
      addresses.push_back(address.to_v4().to_uint());
    }
  }
  co_return addresses;
}

}  // namespace corvani
