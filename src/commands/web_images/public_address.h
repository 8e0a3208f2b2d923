#pragma once

#include <cstddef>
#include <string_view>

#include "base/http/url.h"

// Pictures are fetched from addresses that come from outside Corvani: a station's data, a disc
// lookup. None of them may lead to this computer, the home network or any other address that is
// not out on the Internet.
namespace corvani::commands {

// An IPv4 or IPv6 address as text, without brackets. False for anything that is not an address,
// and for every private, local or special-purpose range; an IPv4 address mapped into IPv6 or
// translated is judged as IPv4.
bool is_public_ip(std::string_view address);

// An http or https address whose host is a name, or an IP address that `is_public_ip` takes.
// Whatever a name turns out to be is checked as it is connected to.
bool is_public_url(const Url& url);

// Follows at most four redirects, each to an address that `is_public_url` takes. `visited` counts
// the addresses seen so far, the first one included.
bool image_redirect_policy(const Url& target, std::size_t visited);

}  // namespace corvani::commands
