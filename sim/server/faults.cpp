#include <algorithm>

#include "sim/server/shared.h"

namespace corvani::sim {

std::optional<Fault> take_fault(std::vector<Fault>& faults, std::string_view target) {
  const auto applies = [&](const Fault& fault) {
    return fault.count != 0 && target.find(fault.match) != std::string_view::npos;
  };
  std::chrono::milliseconds pace{0};
  bool paced = false;
  for (auto fault = faults.begin(); fault != faults.end();) {
    if (fault->kind == Fault::Kind::pace && applies(*fault)) {
      pace += fault->delay;
      paced = true;
      if (fault->count && --*fault->count == 0) {
        fault = faults.erase(fault);
        continue;
      }
    }
    ++fault;
  }
  const auto found = std::ranges::find_if(faults, [&](const Fault& fault) {
    return fault.kind != Fault::Kind::pace && applies(fault);
  });
  if (found == faults.end()) {
    return paced ? std::optional(Fault::slow(pace)) : std::nullopt;
  }
  auto fault = *found;
  fault.delay += pace;
  if (found->count && --*found->count == 0) {
    faults.erase(found);
  }
  return fault;
}

Fault Fault::slow(std::chrono::milliseconds delay) {
  return {.kind = Kind::answer, .delay = delay};
}
Fault Fault::pace(std::chrono::milliseconds per_answer) {
  return {.kind = Kind::pace, .delay = per_answer};
}
Fault Fault::silent() { return {.kind = Kind::silent}; }
Fault Fault::cut() { return {.kind = Kind::cut}; }
Fault Fault::close_after() { return {.kind = Kind::close_after}; }
Fault Fault::status(unsigned code, std::string location) {
  return {.kind = Kind::status, .status_code = code, .location = std::move(location)};
}
Fault Fault::not_json() { return {.kind = Kind::not_json}; }
Fault Fault::cut_short() { return {.kind = Kind::cut_short}; }
Fault Fault::endless() { return {.kind = Kind::endless}; }
Fault Fault::sized(std::size_t bytes, Length length) {
  return {.kind = Kind::sized, .size = bytes, .length = length};
}
Fault Fault::body(std::string text) { return {.kind = Kind::body, .text = std::move(text)}; }
Fault Fault::stall(std::size_t body_bytes) { return {.kind = Kind::stall, .size = body_bytes}; }

Fault Fault::only(std::string target_part) && {
  match = std::move(target_part);
  return std::move(*this);
}

Fault Fault::times(std::size_t requests) && {
  count = requests;
  return std::move(*this);
}

Fault Fault::after(std::chrono::milliseconds wait) && {
  delay = wait;
  return std::move(*this);
}

}  // namespace corvani::sim
