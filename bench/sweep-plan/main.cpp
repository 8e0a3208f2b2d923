// corvani-bench-sweep-plan: the first pass of a search on the machine's networks as they are now,
// as one line of JSON: the addresses that it sweeps, its connect time-out and how many connections
// it keeps open at once. The benchmark works out from these how long the pass must take.
#include <chrono>
#include <cstdio>
#include <string>

#include <fmt/core.h>

#include "helix/discovery/scan_plan.h"
#include "helix/discovery/sweep.h"
#include "helix/discovery/timings.h"

int main() {
  const auto plan = corvani::helix::scan_plan_provider();
  std::string addresses;
  for (const auto& target : plan.nearby) {
    addresses += fmt::format(R"({}"{}")", addresses.empty() ? "" : ",",
                             corvani::helix::ipv4_text(target.address));
  }
  const auto connect = std::chrono::duration_cast<std::chrono::milliseconds>(
      corvani::helix::search_timing_defaults().near_connect);
  fmt::print(R"({{"nearby":[{}],"connectMs":{},"inFlight":{}}})"
             "\n",
             addresses, connect.count(), corvani::helix::kProbesInFlight);
  return 0;
}
