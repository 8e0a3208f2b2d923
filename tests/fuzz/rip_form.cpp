// The names of a rip come from the user and from the disc lookup on the web, and go to the unit as
// one part of a form. Whatever they are, the form has that one part, whose body reads back as the
// names.
#include "helix/client/rip_form.h"

#include <string>
#include <vector>

#include "base/json.h"
#include "base/text.h"
#include "base/utf8.h"
#include "fuzz/fuzz.h"

namespace corvani::fuzz {

using namespace corvani::helix;

void fuzz_one(std::string_view input) {
  if (!is_valid_utf8(input)) {
    return;  // The names reach the core as JSON text, which is UTF-8.
  }
  // The artist, the album, the picture and then the tracks, one a line.
  const std::vector<std::string_view> lines = split(input, '\n');
  RipNames names;
  names.artist = lines.size() > 0 ? lines[0] : "";
  names.album = lines.size() > 1 ? lines[1] : "";
  names.art = lines.size() > 2 ? lines[2] : "";
  for (std::size_t i = 3; i < lines.size(); ++i) {
    names.tracks.emplace_back(lines[i]);
  }

  const std::string document = rip_document(names);
  const std::string form = rip_form(document);
  const std::string opening = "--" + std::string(kRipBoundary) + "\r\n";
  const std::string closing = "\r\n--" + std::string(kRipBoundary) + "--\r\n";
  require(form.starts_with(opening) && form.ends_with(closing), "the form is one part");
  require(form.find("\r\n--" + std::string(kRipBoundary)) == form.size() - closing.size(),
          "no name can end the part early");

  const auto read = parse_json(document);
  require(read.has_value() && read->is_object(), "the document is a JSON object");
  require(if_string(member(*read, "artist")) == names.artist &&
              if_string(member(*read, "album")) == names.album &&
              if_string(member(*read, "art")) == names.art,
          "the document reads back as the names");
  const JsonArray* tracks = if_array(member(*read, "tracks"));
  require(tracks && tracks->size() == names.tracks.size(), "every track is in the document");
}

}  // namespace corvani::fuzz
