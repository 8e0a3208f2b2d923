#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/json.h"
#include "commands/arguments.h"
#include "commands/unit.h"
#include "helix/command_error.h"

// Ripping the CD in a B-series unit's drive into its library.
namespace corvani::commands {

// The names that the user chose for a rip, as the page sends them.
struct RipRequest {
  std::string artist;
  std::string album;
  std::optional<std::string> art;  // a picture address handed to the unit with the names
  std::vector<std::string> tracks;
  // The place of the chosen release in the unit's own lookup, which the unit can rip under when
  // it does not take names.
  std::optional<std::uint32_t> index;

  bool operator==(const RipRequest&) const = default;
};

ArgumentRead<RipRequest> rip_request_from_json(const Json& value);

struct RipStarted {
  bool with_names = true;  // false: the unit ripped under its own lookup match instead
  bool operator==(const RipStarted&) const = default;
};

Json to_json(const RipStarted& started);

// One cleaned title per track, "Track {n}" where nothing is left of it.
std::vector<std::string> rip_track_names(const std::vector<std::string>& titles);

// The unit's own lookup of the disc, passed on as it came.
Task<helix::UnitResult<Json>> vevidoz_cd_matches(Unit unit);

Task<helix::UnitResult<RipStarted>> vevidoz_rip(Unit unit, RipRequest rip);

}  // namespace corvani::commands
