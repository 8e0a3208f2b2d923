#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/files.h"
#include "base/http/client.h"
#include "commands/musicbrainz/disc_match.h"

namespace corvani::commands {

// Where the disc lookup finds MusicBrainz and the Cover Art Archive: scheme and host of each.
struct WebServices {
  std::string musicbrainz_origin;
  std::string cover_art_origin;
  // Checks the services' certificates against this PEM file in place of the system's store.
  std::optional<Path> certificate_authorities;

  bool operator==(const WebServices&) const = default;
};

// The services that the build's settings name.
WebServices configured_web_services();

// "Corvani/{version} ( {maker's site} )", as the public web services ask to be told.
std::string web_user_agent();

// A client of its own for each lookup.
HttpClient musicbrainz_client(const WebServices& services);

// The releases that MusicBrainz knows for the disc id, each with its front cover's address where
// the Cover Art Archive has one. Trouble on the services' side is logged and gives no matches: the
// unit's own lookup still stands beside them.
Task<std::vector<DiscMatch>> look_up_disc(WebServices services, std::string disc_id);

}  // namespace corvani::commands
