#pragma once

#include <string>
#include <string_view>

namespace corvani::sim {

// A small PNG picture, its colours drawn from `name`, so that each cover looks its own.
std::string picture_png(std::string_view name);

}  // namespace corvani::sim
