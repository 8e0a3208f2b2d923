// A B-series unit's library at any size, and what sets a B2 apart from a B3 in it.
#include <set>

#include <boost/json/parse.hpp>
#include <gmock/gmock.h>

#include "raw_client.h"
#include "sim/sim.h"
#include "sim/state/generated_library.h"

namespace corvani::sim {
namespace {

using testing::ElementsAre;

// A running unit for one test, asked over HTTP as a client would. It starts in the constructor, so
// a test can send queries at once, and a failed start is recorded as a test failure.
struct BUnit {
  explicit BUnit(Family family = Family::b3) : unit({.family = family}) {
    EXPECT_TRUE(unit.start());
  }
  // The query begins with the command's name, and its values must already be URL-encoded. Only the
  // status comes back, so this also suits commands that are expected to fail, whereas json()
  // demands a 200.
  unsigned status(const std::string& query) const {
    return test::get(unit.address(), unit.port(), "/b2cgi.fcgi?" + query + "&time=1").status;
  }
  boost::json::value json(const std::string& query) const {
    const auto reply = test::get(unit.address(), unit.port(), "/b2cgi.fcgi?" + query + "&time=1");
    EXPECT_EQ(reply.status, 200) << query;
    return boost::json::parse(reply.body);
  }
  Unit unit;
};

// Ids occur in the replies both as texts and as numbers, and both are read. The order is kept,
// since the tests compare it.
std::vector<std::uint64_t> ids_of(const boost::json::value& items) {
  std::vector<std::uint64_t> ids;
  for (const auto& item : items.as_array()) {
    const auto& id = item.at("id");
    ids.push_back(id.is_string() ? std::stoull(std::string(id.as_string()))
                                 : id.to_number<std::uint64_t>());
  }
  return ids;
}

TEST(SimLibrary, GeneratesTheSameLibraryOfTheSizeAsked) {
  // The seed alone decides the content: 7 gives an equal library twice, and 8 another one of the
  // same size.
  const auto library = generated_library({.tracks = 50'000, .seed = 7});
  EXPECT_EQ(library, generated_library({.tracks = 50'000, .seed = 7}));
  EXPECT_NE(library, generated_library({.tracks = 50'000, .seed = 8}));

  std::set<std::uint64_t> ids;
  std::set<std::string> titles;
  for (const auto& album : library.albums) {
    ASSERT_NE(library.artist(album.artist_id), nullptr);
    for (const auto& track : album.tracks) {
      ids.insert(track.id);
      titles.insert(track.title);
      EXPECT_EQ(track.album_id, album.id);
    }
  }
  // As many different ids as tracks, with the first and last as below, means that the ids run
  // without a gap or a repeat.
  EXPECT_EQ(ids.size(), 50'000);
  EXPECT_EQ(*ids.begin(), kTrackIds + 1);
  EXPECT_EQ(*ids.rbegin(), kTrackIds + 50'000);
  EXPECT_LT(titles.size(), 50'000);  // titles repeat, as in a real collection
}

TEST(SimLibrary, SearchPagesAddUpToTheWholeResult) {
  BUnit b;
  b.unit.change([](State& state) { use_library(state, generated_library({.tracks = 3'000})); });
  const std::string query = "search&artists=N&albums=N&tracks=Y&radio=N&video=N";
  // An empty search text matches all tracks. The total counts all 3,000 matches, while the results
  // stop at the count asked for.
  const auto everything = b.json(query + "&offset=0&count=1000&string=");
  EXPECT_EQ(everything.at("total"), 3'000);
  EXPECT_EQ(everything.at("results").as_array().size(), 1'000);

  // This serves as the measure for the pages, so the search must match no more than the 1,000
  // tracks asked for here.
  const auto whole = b.json(query + "&offset=0&count=1000&string=song%20FOR");
  auto paged = ids_of(b.json(query + "&offset=0&count=7&string=song%20FOR").at("results"));
  // The first page holds 7, so the next ones start at 7, 57, 107 and so on. Offsets that are no
  // multiple of the count show that the unit counts in tracks, not in pages.
  for (std::size_t offset = 7; offset < whole.at("total").to_number<std::size_t>(); offset += 50) {
    const auto page =
        ids_of(b.json(query + "&offset=" + std::to_string(offset) + "&count=50&string=song%20FOR")
                   .at("results"));
    paged.insert(paged.end(), page.begin(), page.end());
  }
  // Keeps the comparison below from passing on a search that finds next to nothing.
  EXPECT_GT(paged.size(), 50);
  EXPECT_EQ(paged, ids_of(whole.at("results")));
}

TEST(SimLibrary, OnlyAB3QueuesStartsAPlaylistAtATrackAndCountsPlaylists) {
  for (const auto family : {Family::b2, Family::b3}) {
    SCOPED_TRACE(family == Family::b2 ? "B2" : "B3");
    BUnit b(family);
    // A B2 answers 404 to the commands it lacks. The playID at the end works on both, so the 404
    // comes from the command and not from the unit or the track.
    const unsigned answer = family == Family::b3 ? 200 : 404;
    EXPECT_EQ(b.status("queueID&id=1000001&sonos=0"), answer);
    EXPECT_EQ(b.status("startPlaylist&playlist=4000001&id=2000008&sonos=0"), answer);
    EXPECT_EQ(b.json("listplaylists").at(0).as_object().contains("length"), family == Family::b3);
    EXPECT_EQ(b.status("playID&2000008&sonos=0"), 200);
  }
}

TEST(SimLibrary, ADeletedTrackLeavesItsPlaylistsAndAnEmptiedAlbumAndArtistGo) {
  BUnit b;
  // Puts the track at the end of a playlist that the unit starts with, so that deleting it has
  // something to remove there.
  b.unit.change(
      [](State& state) { state.library.playlist(4'000'001)->tracks.push_back(2'000'008); });
  EXPECT_EQ(b.status("deleteID&id=2000008"), 200);
  // The other two tracks stay, in their order.
  EXPECT_EQ(ids_of(b.json("listplaylist&id=4000001").at("tracks")),
            (std::vector<std::uint64_t>{2'000'004, 2'000'001}));
  EXPECT_EQ(b.status("deleteID&id=2000009"), 200);  // the last track of its album
  // A copy taken after both deletions. With its last track the album went, and with its last album
  // the artist.
  const auto library = b.unit.state().library;
  EXPECT_EQ(library.album(1'000'003), nullptr);
  EXPECT_EQ(library.artist(3'000'003), nullptr);
  EXPECT_EQ(b.status("deleteID&id=2000009"), 404);

  // Moving the album to the other artist leaves its former artist without albums, so that one goes
  // too and a single artist remains.
  EXPECT_EQ(b.status("moveID&id=1000002&name=Halden%20Marsh"), 200);
  EXPECT_THAT(b.unit.state().library.artists,
              ElementsAre(testing::Field(&Artist::name, "Halden Marsh")));
}

}  // namespace
}  // namespace corvani::sim
