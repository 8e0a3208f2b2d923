/*
 * Lists and saves radio presets on a simulated unit, and compares the answers, the requests and
 * the slots afterwards. Saving names a station by its place in the browsed listing or in the
 * search results, which the command turns into an id for the unit.
 */
#include <gmock/gmock.h>

#include "commands/refusals.h"
#include "commands/unit_fixture.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;

using Presets = UnitCommandsTest;

const sim::Options kB3{.family = sim::Family::b3};

TEST_F(Presets, ListsEverySlotAndNumbersThoseWithoutAnIdOfTheirOwnByPlace) {
  connect(kB3);
  // The third slot has no name and is listed all the same. Leaving it out would shift the places
  // of the slots after it.
  EXPECT_EQ(answer_to(PageCall("vevidoz_presets")),
            R"([{"id":6000000,"kind":"preset","name":"Radio Wren","artist":null,"album":null,)"
            R"("count":null},{"id":6000001,"kind":"preset","name":"Harbour FM","artist":null,)"
            R"("album":null,"count":null},{"id":6000002,"kind":"preset","name":"","artist":null,)"
            R"("album":null,"count":null},{"id":6000003,"kind":"preset","name":"Blue Lantern",)"
            R"("artist":null,"album":null,"count":null}])");
  // An empty list is a good answer, while an object in place of a list is a bad reply, even with a
  // count of 0.
  for (const auto& [reply, answer] : std::vector<std::pair<std::string, std::string>>{
           {"[]", "[]"},
           {R"({"count": 0})", kBadReplyAnswer},
       }) {
    unit().add_fault(sim::Fault::body(reply).times(1));
    EXPECT_EQ(answer_to(PageCall("vevidoz_presets")), answer) << reply;
  }
  EXPECT_THAT(targets(), testing::Each("/b2cgi.fcgi?getPresets&time=…"));
  EXPECT_FALSE(woken());
}

TEST_F(Presets, SavesAStationOfTheListingOrOfTheSearchByItsPlace) {
  connect(kB3);
  unit().change([](sim::State& state) {
    state.radio.search_results = {{.name = "Tidewater", .logo = "http://radio.example/t.png"}};
  });
  // A place in the listing is added to 5100000 and a place in the search results to 5200000, so
  // place 2 becomes 5100002 and the search's first result 5200000. The slot goes out as it came.
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_save_preset", R"({"fromSearch": false, "index": 2, "slot": 0})")),
      "null");
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_save_preset", R"({"fromSearch": true, "index": 0, "slot": 9})")),
      "null");
  // Neither place nor slot is Corvani's to judge.
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_save_preset", R"({"fromSearch": false, "index": 3, "slot": 0})")),
      R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 404)."})");
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?setPresetFromID&id=5100002&preset=0&time=…",
                                     "/b2cgi.fcgi?setPresetFromID&id=5200000&preset=9&time=…",
                                     "/b2cgi.fcgi?setPresetFromID&id=5100003&preset=0&time=…"));
  const auto presets = unit().state().presets;
  EXPECT_EQ(presets[0].name, "Radio Wren");
  EXPECT_EQ(presets[9].name, "Tidewater");
  EXPECT_FALSE(woken());
}

}  // namespace
}  // namespace corvani::test
