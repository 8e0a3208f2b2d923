/*
 * Checks how the feed that publish() puts on the fixture's server becomes an offer, no offer or an
 * error. A release that check() finds also stays in `pending`, where a later installation picks it
 * up. The tests therefore look at both, above all after a failed check, which has to leave an
 * earlier find in place.
 */
#include <gmock/gmock.h>

#include "release_fixture.h"

namespace corvani::app::test {
namespace {

using testing::ElementsAre;

using UpdateCheck = ReleaseTest;

// The running version is 1.0.0-beta.5. Numbers in a pre-release compare as numbers, so beta.10 is
// newer, though as text "10" sorts before "5". An rc follows any beta, and the plain 1.0.0 follows
// both.
TEST_F(UpdateCheck, OnlyANewerVersionIsOffered) {
  for (const auto& [offered, is_newer] : std::initializer_list<std::pair<std::string, bool>>{
           {"1.0.0-beta.5", false},
           {"1.0.0-beta.4", false},
           {"0.9.9", false},
           {"1.0.0-beta.10", true},
           {"1.0.0-rc.1", true},
           {"1.0.0", true},
       }) {
    SCOPED_TRACE(offered);
    publish(offered);
    const auto found = check().value();
    EXPECT_EQ(found.has_value(), is_newer);
    EXPECT_EQ(pending.get().has_value(), is_newer);
  }
}

TEST_F(UpdateCheck, NotesOfWhiteSpaceOnlyAreNone) {
  const std::string signature = sign(kInstaller, comment_for("1.1.0"));
  // Blank notes become no notes, but notes with any text keep their outer spaces and line breaks
  // untouched.
  for (const auto& [notes, offered] :
       std::initializer_list<std::pair<std::optional<std::string>, std::optional<std::string>>>{
           {std::nullopt, std::nullopt},
           {"", std::nullopt},
           {" \n\t\r\n ", std::nullopt},
           {"  Fixes the queue.\n", "  Fixes the queue.\n"},
       }) {
    publish("1.1.0", notes, kInstaller, signature);
    EXPECT_EQ(check().value(), (UpdateOffer{.version = "1.1.0", .notes = offered}));
  }
}

TEST_F(UpdateCheck, TheQueryTellsTheSystemTheVersionAndAnOwnDevice) {
  publish("1.1.0");
  ASSERT_TRUE(check());
  std::filesystem::create_directories(data / "own-device");  // A folder is no marker.
  ASSERT_TRUE(check());
  // The folder has to go first, since a file cannot be written where a folder of that name stands.
  std::filesystem::remove(data / "own-device");
  ASSERT_TRUE(write_file(data / "own-device", ""));
  ASSERT_TRUE(check());

  // The marker counts by being there as a file, even an empty one, and is looked for at each
  // check: the third request alone carries own=1.
  EXPECT_THAT(server.targets(), ElementsAre("/latest.json?os=linux&v=1.0.0-beta.5",
                                            "/latest.json?os=linux&v=1.0.0-beta.5",
                                            "/latest.json?os=linux&v=1.0.0-beta.5&own=1"));
}

TEST_F(UpdateCheck, AFailedCheckKeepsWhatWasFound) {
  publish("1.1.0");
  ASSERT_TRUE(check().value());
  // The three cases fail at successive stages: the status, the parsing, and the version inside
  // well-formed JSON.
  for (const auto& [feed, status, reason] :
       std::initializer_list<std::tuple<std::string, unsigned, std::string>>{
           {"Down for maintenance", 503, "the update feed answered with status 503"},
           {"{\"version\": ", 200, "the update feed is not JSON: "},
           {R"({"version": "soon", "platforms": {"linux-x86_64": {"url": "", "signature": ""}}})",
            200, R"(the update feed's version "soon" is not a version)"},
       }) {
    server.serve("/latest.json", feed, status);
    // Compared by its start, because the JSON case goes on after the colon with details that this
    // test does not fix.
    EXPECT_THAT(text_of(check().error()),
                testing::StartsWith("Could not check for updates: " + reason));
  }
  EXPECT_EQ(pending.get().value().version, "1.1.0");
}

TEST_F(UpdateCheck, AFeedThatRedirectsToItselfIsLeftAfterTenRedirects) {
  publish("1.1.0");
  ASSERT_TRUE(check().value());
  server.redirect("/latest.json", server.origin() + "/latest.json");
  EXPECT_EQ(text_of(check().error()),
            "Could not check for updates: the update feed could not be reached: a redirect was "
            "refused");
  // One request from the check that succeeded, then eleven from the one that failed: the first and
  // the ten redirects that were followed. The eleventh redirect is refused, so no twelfth request
  // goes out.
  EXPECT_EQ(server.targets().size(), 1 + 11U);
  EXPECT_EQ(pending.get().value().version, "1.1.0");
}

TEST_F(UpdateCheck, AFeedWithoutAnInstallerForThisSystemOffersNothing) {
  // Version 9.0.0 is newer, yet without an entry for this system the result is an empty offer and
  // not an error.
  server.serve("/latest.json", R"({"version": "9.0.0", "platforms": {"other-os": {}}})");
  EXPECT_EQ(check().value(), std::nullopt);
}

TEST_F(UpdateCheck, TheFeedsServerMustBeTrusted) {
  publish("1.1.0");
  host.certificate_authorities.reset();  // Only the system's authorities.
  EXPECT_THAT(text_of(check().error()),
              testing::StartsWith("Could not check for updates: the update feed could not be "
                                  "reached: "));
  // No earlier check has found anything here, so a release in `pending` could only have come from
  // the refused server.
  EXPECT_EQ(pending.get(), std::nullopt);
}

}  // namespace
}  // namespace corvani::app::test
