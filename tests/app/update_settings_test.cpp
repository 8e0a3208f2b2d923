/*
 * Checks which build settings switch updates on: a feed address of the accepted form together with
 * a key that can be read. Without them a check ends in an error that says so, and an Updater is
 * not built from a key it cannot use.
 */
#include <gmock/gmock.h>

#include "app/updates/commands.h"
#include "app/updates/feed.h"
#include "app/updates/updater.h"
#include "support/tasks.h"

namespace corvani::app {
namespace {

// A key that Updater::build accepts, so the feed cases that use it can fail only because of the
// address.
constexpr std::string_view kSomeKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNjAwNjAxQUE0REJENTgzOQpSV1E1V0wxTnFnRUdZ"
    "QTNBMktJRlBYZzl1UjZaOFZlS0dxYjQ1ZXBNcHp0M0hGYnFwbC9wdzRncgo=";

TEST(UpdateSettings, ABuildWithoutAFeedOrAKeyChecksForNothing) {
  // These tests' settings leave both empty.
  EXPECT_FALSE(app_updates_enabled());
  PendingUpdate pending;
  const auto checked = test::run(app_check_update(pending, {}));
  EXPECT_EQ(text_of(checked.error()), "This build of Corvani does not check for updates.");

  // Besides an empty setting, the address is refused for plain http, for a query of its own, for a
  // file not called latest.json, and for a missing scheme. The query belongs to the check, which
  // appends the system and version itself.
  for (const auto& [feed, key] :
       std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"", kSomeKey},
           {"https://updates.example/latest.json", ""},
           {"http://updates.example/latest.json", kSomeKey},
           {"https://updates.example/latest.json?os=linux", kSomeKey},
           {"https://updates.example/feed.json", kSomeKey},
           {"updates.example/latest.json", kSomeKey},
       }) {
    EXPECT_EQ(update_feed_url(feed, key).error().kind, UpdateError::Kind::not_configured) << feed;
  }
  // Folders in front of latest.json are allowed.
  EXPECT_TRUE(update_feed_url("https://updates.example/corvani/latest.json", kSomeKey));
}

TEST(UpdateSettings, AKeyThatIsNoMinisignKeyIsRefused) {
  for (const std::string_view key : {"", "c2VjcmV0", "dW50cnVzdGVkIGNvbW1lbnQ6IHgKUldRPQo="}) {
    EXPECT_EQ(Updater::build({.public_key = std::string(key)}, "", {}).error(),
              "the update key is not a minisign public key");
  }
  EXPECT_TRUE(Updater::build({.public_key = std::string(kSomeKey)}, "", {}));
}

}  // namespace
}  // namespace corvani::app
