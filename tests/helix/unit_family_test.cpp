/*
 * Checks what a UnitClient remembers about a unit from one call to the next: the CGI name of the
 * last probe, the chosen zone and the opened radio folders. Each test puts a value in for one
 * address, reads it back through the functions that depend on it, and checks that another address
 * is unaffected.
 */
#include <gmock/gmock.h>

#include "helix/client/family.h"
#include "helix/client/radio_breadcrumbs.h"
#include "helix/client/zone_choice.h"
#include "helix/clock.h"

namespace corvani::helix {
namespace {

using testing::MatchesRegex;

const DeviceAddr kUnit{"10.0.0.2", 80};
// The same host as kUnit on another port, so that a lookup by host alone would be noticed.
const DeviceAddr kOther{"10.0.0.2", 81};

// Tests compare its error() when the function they call returns another type on success.
UnitResult<void> refusal(std::string message) {
  return std::unexpected<CommandError>(CommandError::Invalid{std::move(message)});
}

TEST(UnitFamily, TheGuardsFollowWhatTheLastProbeFound) {
  UnitClient client;
  // With nothing remembered, a unit counts as a Helix.
  EXPECT_EQ(require_helix(client, kUnit), UnitResult<void>());
  EXPECT_EQ(require_b_series(client, kUnit).error(), refusal("The Helix doesn't do that.").error());

  remember_cgi(client, kUnit, "b2cgi.fcgi");
  EXPECT_EQ(unit_cgi(client, kUnit), "b2cgi.fcgi");
  EXPECT_EQ(require_b_series(client, kUnit), "b2cgi.fcgi");
  EXPECT_EQ(require_helix(client, kUnit), refusal("Corvani can't do that on this Vevidoz yet."));
  EXPECT_EQ(unit_cgi(client, kOther), std::nullopt);

  // Storing no name forgets the old one, and the unit counts as a Helix again.
  remember_cgi(client, kUnit, std::nullopt);
  EXPECT_EQ(unit_cgi(client, kUnit), std::nullopt);
  EXPECT_EQ(require_helix(client, kUnit), UnitResult<void>());
}

TEST(UnitFamily, AUnitUrlCarriesTheTimeOfItsMaking) {
  const auto before = now_millis();
  const auto url = unit_url("b2gci.fcgi", "playID&2000001&sonos=0");
  const auto after = now_millis();
  ASSERT_THAT(url, MatchesRegex(R"(b2gci\.fcgi\?playID&2000001&sonos=0&time=[0-9]+)"));
  // The query holds an earlier equals sign, so the time is what follows the last one. The ASSERT
  // above ensures that digits are there to convert.
  const auto time = std::stoull(url.substr(url.rfind('=') + 1));
  // The bounds include equality, as all three clock readings can fall in the same millisecond.
  EXPECT_GE(time, before);
  EXPECT_LE(time, after);
}

TEST(ZoneChoice, PicksAnActiveZoneByItsExactNameOrTheUnitsOwnSpeakers) {
  UnitClient client;
  const std::vector<ZoneEntry> entries{{"Study", 1}, {"Kitchen", 3}};
  EXPECT_EQ(zone_index(client, kUnit), 0U);
  // The result is the number the entry carries, 3, not its place in the list.
  EXPECT_EQ(pick_zone_index(client, kUnit, entries, "Kitchen"), 3U);
  EXPECT_EQ(zone_index(client, kUnit), 3U);
  EXPECT_EQ(zone_index(client, kOther), 0U);

  // The second name differs from an entry just in its case and is refused too.
  for (const auto* name : {"Garage", "kitchen"}) {
    EXPECT_EQ(pick_zone_index(client, kUnit, entries, name).error(),
              refusal(fmt::format("There's no \"{}\" to play to.", name)).error());
  }
  // A refused name leaves the earlier choice standing.
  EXPECT_EQ(zone_index(client, kUnit), 3U);

  // This name needs no entry: it works with an empty list and goes back to index 0.
  EXPECT_EQ(pick_zone_index(client, kUnit, {}, "Vevidoz speakers"), 0U);
  EXPECT_EQ(zone_index(client, kUnit), 0U);
}

TEST(RadioBreadcrumbs, JoinTheOpenedFoldersOnceThereAreAny) {
  UnitClient client;
  EXPECT_EQ(radio_breadcrumbs(client, kUnit), std::nullopt);
  // A stored state without folders reads the same as no state.
  client.radio.set(kUnit, {});
  EXPECT_EQ(radio_breadcrumbs(client, kUnit), std::nullopt);
  client.radio.set(kUnit, {.breadcrumbs = {"Top", "Rock & Pop", "Indie"}});
  EXPECT_EQ(radio_breadcrumbs(client, kUnit), "Top>Rock & Pop>Indie");
  EXPECT_EQ(radio_breadcrumbs(client, kOther), std::nullopt);
}

}  // namespace
}  // namespace corvani::helix
