// An address comes from the connection screen, the environment and "device.json". What one reads
// must come back the same through the form that the rest of the program keeps it in.
#include "base/json.h"
#include "fuzz/fuzz.h"
#include "helix/address.h"

namespace corvani::fuzz {

using namespace corvani::helix;

void fuzz_one(std::string_view input) {
  if (const auto typed = parse_unit_address(input)) {
    require(!typed->host.empty() && typed->port != 0, "a typed address has a host and a port");
    require(typed->host.find_first_of(":/?#@ \r\n") == std::string::npos,
            "a typed host holds nothing that would change the request's address");
    const auto again = parse_unit_address(to_string(*typed));
    require(again == typed, "a typed address reads back from its display form");
  } else {
    require(!to_string(typed.error()).empty(), "a refusal says why");
  }

  const auto stored = parse_json(input);
  if (!stored) {
    return;
  }
  if (const auto address = device_addr_from_json(*stored)) {
    const auto again = device_addr_from_json(parse_json(write_json(to_json(*address))).value());
    require(again == address, "a remembered address reads back as it was saved");
  }
}

}  // namespace corvani::fuzz
