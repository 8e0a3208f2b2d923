#pragma once

#include <optional>
#include <string>
#include <string_view>

// Status replies name the cover either as a path on the unit or as an address on the web.
namespace corvani::helix {

// Whether a picture address names a picture on the unit itself: any path does; a full address
// does when its host is `unit_host`, or, not knowing the unit's host, when it is a private or
// link-local IPv4 address (or empty).
bool url_points_at_unit(std::string_view address, std::optional<std::string_view> unit_host);

// The path of a picture on the unit, beginning with "/" and keeping any query; none when the last
// segment has no name.
std::optional<std::string> unit_path_of(std::string_view address);

}  // namespace corvani::helix
