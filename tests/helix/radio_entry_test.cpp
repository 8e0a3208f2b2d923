/*
 * Checks how a JSON element describing a radio station or folder becomes a RadioEntry, and how an
 * entry is written back as JSON. Parsed literals go through read_radio_entry, or
 * read_station_entry for favourites, and the whole entry is compared.
 */
#include "helix/radio_entry.h"

#include <gmock/gmock.h>

namespace corvani::helix {
namespace {

Json json(std::string_view text) { return parse_json(text).value(); }

// A textual type outranks flag: DIR matches whatever its case, but " dir" with its leading space
// does not. Failing such a type, a false flag, even as the text "0", makes a folder. A logo that
// is not a web address is dropped, and a bare string or number becomes the name.
TEST(RadioEntry, EveryElementIsAFolderOrAStation) {
  using Kind = RadioEntryKind;
  struct Case {
    std::string_view element;
    RadioEntry entry;
  };
  for (const auto& [element, entry] : std::vector<Case>{
           {R"({"type":"DIR","name":"Rock &amp; Pop"})", {"Rock & Pop", {}, {}, Kind::folder}},
           {R"({"type":" dir","name":"x"})", {"x", {}, {}, Kind::station}},
           {R"({"flag":"0"})", {"Unnamed station", {}, {}, Kind::folder}},
           {R"({"type":2,"flag":true,"name":"x"})", {"x", {}, {}, Kind::station}},
           {R"({"type":"station","flag":false,"name":"x"})", {"x", {}, {}, Kind::station}},
           {R"({"name":"x","desc":" Jazz &amp; more ","logo":"https://l/x.png"})",
            {"x", "Jazz & more", "https://l/x.png", Kind::station}},
           {R"({"name":" ","logo":"/x.png"})", {"Unnamed station", {}, {}, Kind::station}},
           {R"("Radio &lt;1&gt;")", {"Radio <1>", {}, {}, Kind::station}},
           {"42", {"42", {}, {}, Kind::station}},
           {"null", {"Unnamed station", {}, {}, Kind::station}},
       }) {
    EXPECT_EQ(read_radio_entry(json(element)), entry) << element;
  }
}

TEST(RadioEntry, FavouritesAreStationsWithoutDescription) {
  EXPECT_EQ(
      read_station_entry(json(R"({"type":"dir","name":"Jazz","desc":"d","logo":"http://l"})")),
      (RadioEntry{"Jazz", {}, "http://l", RadioEntryKind::station}));
}

// An absent description is written as null, so its key stays in place.
TEST(RadioEntry, JsonListsItsKeysInOrder) {
  EXPECT_EQ(write_json(to_json(RadioEntry{"Jazz", {}, "http://l", RadioEntryKind::folder})),
            R"({"name":"Jazz","desc":null,"logo":"http://l","kind":"folder"})");
}

}  // namespace
}  // namespace corvani::helix
