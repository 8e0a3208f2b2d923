/*
 * Writes the names as JSON and wraps them in a multipart body; `kRipBoundary` must stay equal to
 * the boundary in `kRipFormType`.
 */
#include "helix/client/rip_form.h"

#include <fmt/format.h>

#include "base/json.h"

namespace corvani::helix {

std::string rip_document(const RipNames& names) {
  return write_json(json_object({{"artist", names.artist},
                                 {"album", names.album},
                                 {"art", names.art},
                                 {"tracks", names.tracks}}));
}

std::string rip_form(std::string_view document) {
  // Delimiter lines are "--" plus the boundary; the trailing "--" on the last one ends the form.
  return fmt::format(
      "--{0}\r\n"
      "Content-Disposition: form-data; name=\"rip\"\r\n"
      "\r\n"
      "{1}\r\n"
      "--{0}--\r\n",
      kRipBoundary, document);
}

}  // namespace corvani::helix
