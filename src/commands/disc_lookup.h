#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "commands/invocation.h"
#include "commands/musicbrainz/lookup.h"
#include "commands/unit.h"
#include "helix/command_error.h"

// Finding out on MusicBrainz which CD is in a B-series unit's drive.
namespace corvani::commands {

// The web services of the disc lookup: those that the shared state holds (a test's stand-ins),
// else those of the build's settings.
struct WebServicesParameter {
  using Read = WebServices;

  std::expected<Read, std::string> read(const Invocation& invocation) const;
  static WebServices pass(WebServices& read) { return std::move(read); }
};

inline constexpr WebServicesParameter kWebServices;

// The disc id as a B-series unit's "getDiscid" tells it: a JSON text, or the bare id in quotation
// marks.
std::string disc_id_of_reply(std::string_view body);

// Only the unit's part can fail: once the disc id is known, trouble on the web gives no matches.
Task<helix::UnitResult<std::vector<DiscMatch>>> vevidoz_disc_lookup(Unit unit,
                                                                    WebServices services);

}  // namespace corvani::commands
