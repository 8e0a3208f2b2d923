/*
 * Checks the command that fetches cover art from the unit for the page. A path is first judged by
 * its form alone, then requested from the connected unit, and the picture comes back as raw bytes
 * up to a size limit. The simulated unit's record of targets shows what was really asked, and
 * faults stand in for replies of a chosen size.
 */
#include <gmock/gmock.h>

#include "commands/unit_fixture.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

using UnitArt = UnitCommandsTest;

// The answer's text form marks raw bytes with "bytes:", and the signature that opens a PNG file
// follows.
constexpr std::string_view kPng = "bytes:\x89PNG\r\n\x1A\n";

PageCall art(std::string_view path) {
  return PageCall("helix_art", write_json(json_object({{"path", path}})));
}

TEST_F(UnitArt, APictureOfTheUnitIsAnsweredAsItsBytes) {
  for (const auto& [options, path, target] :
       std::vector<std::tuple<sim::Options, std::string, std::string>>{
           {{}, "/art/disc.png", "/art/disc.png"},
           // What cannot stand in a request line is escaped, as for every request.
           {{}, "/sdcard/Music/Salt Roads/cover.jpg", "/sdcard/Music/Salt%20Roads/cover.jpg"},
           {{.family = sim::Family::b3},
            "/b2cgi.fcgi?getAlbumArt&id=1000001",
            "/b2cgi.fcgi?getAlbumArt&id=1000001"},
       }) {
    // Each row starts a new unit, so its record holds that row's request alone.
    connect(options);
    EXPECT_THAT(answer_to(art(path)), StartsWith(kPng)) << path;
    // Without a time: the path is the unit's own.
    EXPECT_THAT(unit().targets(), ElementsAre(target));
    EXPECT_FALSE(woken());
  }
}

TEST_F(UnitArt, APathThatCouldLeaveTheUnitOrItsRequestLineIsRefused) {
  connect();
  // A double slash would name another host, and a line break would end the request line and add a
  // header. The rest lack the leading slash or contain a backslash.
  for (const std::string path : {"//elsewhere.example/x.png", "art/disc.png", "", "/art\\disc.png",
                                 "/art/disc.png\r\nHost: elsewhere", "/art/disc.png\n"}) {
    EXPECT_EQ(answer_to(art(path)),
              R"(failure:{"code":"invalid","message":"That is not a cover art path."})")
        << path;
  }
  EXPECT_THAT(targets(), IsEmpty());
  // The root alone is a path of the unit.
  EXPECT_EQ(
      answer_to(art("/")),
      R"(failure:{"code":"http","message":"The Vevidoz answered with an error (HTTP 404)."})");
  // The root passes the check and reaches the unit, whose 404 is then reported. Paths are judged
  // by form, not against a list of known pictures.
  EXPECT_THAT(targets(), ElementsAre("/"));
}

TEST_F(UnitArt, APictureMayTake16MiB) {
  connect();
  constexpr std::size_t kMost = 16 * 1024 * 1024;
  unit().add_fault(sim::Fault::sized(kMost).times(1));
  EXPECT_EQ(answer_to(art("/art/disc.png")).size(), std::string_view("bytes:").size() + kMost);
  // One byte above the limit, sent in chunks and thus without a length announced up front, so the
  // limit has to hold while the body is being read.
  unit().add_fault(sim::Fault::sized(kMost + 1, sim::Fault::Length::chunked).times(1));
  EXPECT_EQ(
      answer_to(art("/art/disc.png")),
      R"(failure:{"code":"badReply","message":"The Vevidoz sent a reply Corvani couldn't read."})");
}

TEST_F(UnitArt, WithoutAUnitNothingIsAsked) {
  EXPECT_EQ(answer_to(art("/art/disc.png")),
            R"(failure:{"code":"notConnected","message":"Not connected to a Vevidoz."})");
}

}  // namespace
}  // namespace corvani::test
