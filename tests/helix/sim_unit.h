#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "helix/address.h"
#include "sim/sim.h"

namespace corvani::test {

// A simulated unit on loopback, started. It greets nobody, so that several can run at once.
inline std::unique_ptr<sim::Unit> started_unit(sim::Family family = sim::Family::helix,
                                               std::string cgi = "b2cgi.fcgi") {
  auto unit = std::make_unique<sim::Unit>(
      sim::Options{.family = family, .cgi = std::move(cgi), .greeting_port = 0});
  const auto started = unit->start();
  EXPECT_TRUE(started) << started.error();
  return unit;
}

inline helix::DeviceAddr address_of(const sim::Unit& unit) { return {unit.address(), unit.port()}; }

}  // namespace corvani::test
