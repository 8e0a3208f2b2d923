#include "helix/picture_address.h"

#include <cstdint>

#include "base/text.h"
#include "helix/ipv4.h"

namespace corvani::helix {
namespace {

constexpr std::string_view kSchemeEnd = "://";

std::string_view host_of(std::string_view address) {
  std::string_view authority = address.substr(address.find(kSchemeEnd) + kSchemeEnd.size());
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    if (port.find_first_not_of("0123456789") == std::string_view::npos) {
      return authority.substr(0, colon);
    }
  }
  return authority;
}

}  // namespace

bool url_points_at_unit(std::string_view address, std::optional<std::string_view> unit_host) {
  if (!address.contains(kSchemeEnd)) {
    return true;
  }
  const std::string_view host = host_of(address);
  if (unit_host) {
    return host == *unit_host;
  }
  if (const auto ipv4 = parse_ipv4(host)) {
    return is_private_ipv4(*ipv4) || is_link_local_ipv4(*ipv4);
  }
  return host.empty();
}

std::optional<std::string> unit_path_of(std::string_view address) {
  if (const auto scheme_end = address.find(kSchemeEnd); scheme_end != std::string_view::npos) {
    const auto slash = address.find('/', scheme_end + kSchemeEnd.size());
    if (slash == std::string_view::npos) {
      return std::nullopt;
    }
    address.remove_prefix(slash);
  }
  address = trim(address);
  std::string path = address.starts_with('/') ? std::string(address) : "/" + std::string(address);
  const std::string_view last = std::string_view(path).substr(path.rfind('/') + 1);
  if (last.substr(0, last.find('.')).empty()) {
    return std::nullopt;
  }
  return path;
}

}  // namespace corvani::helix
