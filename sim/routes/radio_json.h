#pragma once

#include <vector>

#include <boost/json/array.hpp>

#include "sim/state/radio.h"

namespace corvani::sim {

// A listing as both families write it. Folders and stations are told apart by "type" in some
// entries and by "flag" in others.
boost::json::array radio_listing(const std::vector<RadioEntry>& entries);

}  // namespace corvani::sim
