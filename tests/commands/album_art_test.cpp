#include <gmock/gmock.h>

#include "commands/refusals.h"
#include "commands/unit_fixture.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

using AlbumArt = UnitCommandsTest;

const sim::Options kB3{.family = sim::Family::b3};
const std::string kNoCover = refusal("Only an album has a cover.");
const std::string kNoAddress = refusal("That isn't an image's address.");

TEST_F(AlbumArt, AnswersTheUnitsBytesAsTheyCame) {
  connect(kB3);
  EXPECT_THAT(answer_to(PageCall("vevidoz_album_art", R"({"album": 1000001})")),
              StartsWith("bytes:\x89PNG\r\n\x1A\n"));
  EXPECT_EQ(answer_to(PageCall("vevidoz_album_art", R"({"album": 1000099})")), "bytes:");
  EXPECT_EQ(answer_to(PageCall("vevidoz_album_art", R"({"album": 2000001})")), kNoCover);
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?getAlbumArt&id=1000001&time=…",
                                     "/b2cgi.fcgi?getAlbumArt&id=1000099&time=…"));

  unit().add_fault(sim::Fault::status(404).times(1));
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_album_art", R"({"album": 1000001})")),
      R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 404)."})");
  unit().add_fault(sim::Fault::sized(16 * 1024 * 1024 + 1).times(1));
  EXPECT_EQ(answer_to(PageCall("vevidoz_album_art", R"({"album": 1000001})")), kBadReplyAnswer);
  EXPECT_FALSE(woken());
}

// The address goes to the unit as it stands, where the unit reads it up to the next "&"; a "#"
// would cut the request short before its time.
TEST_F(AlbumArt, SendsAWebAddressThatTheUnitCanReadWhole) {
  struct Case {
    std::string url;   // as JSON writes it
    std::string sent;  // after "url=", or empty for a refusal
  };
  for (const auto& [url, sent] : std::vector<Case>{
           {"https://art.example/a.png", "https://art.example/a.png"},
           {"http://art.example/a.png?size=600", "http://art.example/a.png?size=600"},
           {"http://art.example/a.png#big&x=1", "http://art.example/a.png"},
           {"https://art.example/caf\u00e9.png", "https://art.example/caf%C3%A9.png"},
           {"HTTPS://art.example/a.png", ""},
           {"ftp://art.example/a.png", ""},
           {"art.example/a.png", ""},
           {"https://art.example/a.png?w=1&h=2", ""},
           {"https://art.example/my cover.png", ""},
           {"https://art.example/a.png\\n", ""},
           {"https://art.example/a\\u0000.png", ""},
           {"https://art.example/a\\u0085.png", ""},
           {"#https://art.example/a.png", ""},
       }) {
    connect(kB3);
    const auto answer = answer_to(PageCall(
        "vevidoz_set_album_art", fmt::format(R"({{"album": 1000001, "url": "{}"}})", url)));
    if (sent.empty()) {
      EXPECT_EQ(answer, kNoAddress) << url;
      EXPECT_THAT(targets(), IsEmpty()) << url;
      EXPECT_EQ(unit().state().library.album(1'000'001)->art_url, "") << url;
    } else {
      EXPECT_EQ(answer, "null") << url;
      EXPECT_THAT(targets(),
                  ElementsAre("/b2cgi.fcgi?getArtFromURL&id=1000001&url=" + sent + "&time=…"))
          << url;
    }
    EXPECT_FALSE(woken());
  }
  EXPECT_EQ(answer_to(PageCall("vevidoz_set_album_art",
                               R"({"album": 3000001, "url": "https://art.example/a.png"})")),
            kNoCover);
}

// The unit takes a command word anywhere in its query for its command, so one in the address goes
// with its first letter escaped; the unit reads the address back as it was written.
TEST_F(AlbumArt, ACommandWordInTheAddressCommandsNothing) {
  connect(kB3);
  const std::string url = "https://upload.example/deleteID/status.png";
  EXPECT_EQ(answer_to(PageCall("vevidoz_set_album_art",
                               write_json(json_object({{"album", 1000001}, {"url", url}})))),
            "null");
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?getArtFromURL&id=1000001&url="
                                     "https://%75pload.example/%64eleteID/%73tatus.png&time=…"));
  const sim::State state = unit().state();
  const auto* album = state.library.album(1'000'001);
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(album->art_url, url);
}

// The unit fetches the picture before it answers, and may already have it when the answer is lost.
TEST_F(AlbumArt, AnAddressThatReachedTheUnitIsNotSentAgain) {
  connect(kB3);
  unit().add_fault(sim::Fault::cut().only("getArtFromURL"));
  EXPECT_EQ(answer_to(PageCall("vevidoz_set_album_art",
                               R"({"album": 1000001, "url": "https://art.example/a.png"})")),
            kUnreachableAnswer);
  EXPECT_EQ(targets().size(), 1U);
}

}  // namespace
}  // namespace corvani::test
