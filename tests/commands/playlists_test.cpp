/*
 * Sends the playlist commands to a simulated unit and compares what the page is answered, which
 * requests the unit received and what its library holds afterwards. A connect() starts again with
 * a fresh unit and an empty list of requests, which is why the tables of cases connect once for
 * every row. Tests that need an unusual library change the unit's state after connecting and
 * before the command; those that need a bad reply add a fault there.
 */
#include <gmock/gmock.h>

#include "commands/refusals.h"
#include "commands/unit_fixture.h"
#include "support/log_capture.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Playlists = UnitCommandsTest;

const sim::Options kB3{.family = sim::Family::b3};
const sim::Options kB2{.family = sim::Family::b2};

// The state is kept in a local variable because playlist() returns a pointer into it, and the
// tracks are copied out before it goes. The playlist must exist: the lookup gives null for an id
// that is gone, and the result is dereferenced unchecked.
std::vector<std::uint64_t> entries(sim::Unit& unit, std::uint64_t playlist) {
  auto state = unit.state();
  return state.library.playlist(playlist)->tracks;
}

TEST_F(Playlists, ListsThePlaylistsAndTheEntriesOfOne) {
  connect(kB3);
  EXPECT_EQ(answer_to(PageCall("vevidoz_playlists")),
            R"([{"id":4000001,"kind":"playlist","name":"Sunday Morning","artist":null,)"
            R"("album":null,"count":3},{"id":4000002,"kind":"playlist","name":"Road Trip",)"
            R"("artist":null,"album":null,"count":0}])");
  EXPECT_THAT(answer_to(PageCall("vevidoz_playlist_tracks", R"({"playlist": 4000001})")),
              testing::StartsWith(R"([{"id":2000004,"kind":"track","name":"Folded Boats",)"));
  // The time of a request is compared as "…", so the expected targets don't depend on the clock.
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?listplaylists&time=…",
                                     "/b2cgi.fcgi?listplaylist&id=4000001&time=…"));
  EXPECT_FALSE(woken());
}

TEST_F(Playlists, ANewPlaylistIsTheLastListedUnderItsName) {
  connect(kB3);
  // The library already has a Road Trip, 4000002, so the name alone doesn't tell which playlist is
  // new. The answer comes from the listing read after the request, where the last of that name is
  // 4000003. The spaces and the tab around the name are gone from the request too.
  EXPECT_EQ(answer_to(PageCall("vevidoz_new_playlist", R"({"name": "  Road Trip\t"})")),
            R"({"id":4000003,"kind":"playlist","name":"Road Trip","artist":null,"album":null,)"
            R"("count":0})");
  // The first s of "status" is sent as %73, its percent-encoding, so the plain word never appears
  // in the target.
  EXPECT_EQ(answer_to(PageCall("vevidoz_new_playlist", R"({"name": "My status"})")),
            R"({"id":4000004,"kind":"playlist","name":"My status","artist":null,"album":null,)"
            R"("count":0})");
  // A no-break space is trimmed like any other, which leaves no name. Nothing is sent for it, as
  // the targets below show.
  EXPECT_EQ(answer_to(PageCall("vevidoz_new_playlist", R"({"name": " \u00a0 "})")),
            refusal("A playlist needs a name."));
  // The fault replaces the reply to newPlaylist with an OK, but no playlist comes of it. The
  // command must not believe the OK: it reads the listing, finds no "Later" and refuses.
  unit().add_fault(sim::Fault::body(R"({"result":"OK"})").only("newPlaylist"));
  EXPECT_EQ(answer_to(PageCall("vevidoz_new_playlist", R"({"name": "Later"})")),
            refusal(R"(The Vevidoz didn't make \"Later\".)"));
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?newPlaylist&time=…&name=Road%20Trip",
                                     "/b2cgi.fcgi?listplaylists&time=…",
                                     "/b2cgi.fcgi?newPlaylist&time=…&name=My%20%73tatus",
                                     "/b2cgi.fcgi?listplaylists&time=…",
                                     "/b2cgi.fcgi?newPlaylist&time=…&name=Later",
                                     "/b2cgi.fcgi?listplaylists&time=…"));
}

TEST_F(Playlists, AddAppendsAtTheCountThatTheUnitGivesOrThatItsEntriesShow) {
  struct Case {
    sim::Options unit;
    std::string arguments;
    std::vector<std::string> targets;
    // A row that gives no answer expects success.
    std::string answer = "null";
  };
  const std::string listed = "/b2cgi.fcgi?listplaylists&time=…";
  // In the request, playlist is the place in the listing counted from one, and index is where the
  // new entry goes, counted from zero. Playlist 4000001 is listed first with three entries, so its
  // rows send playlist=1&index=3; 4000002 is second and empty, so it gets playlist=2&index=0. The
  // B2 row has one request more, as the entries must be read to be counted. An artist is refused
  // before anything is sent, an unknown playlist once the listing has been read.
  for (const auto& [options, arguments, sent, answer] : std::vector<Case>{
           {kB3,
            R"({"id": 2000002, "playlist": 4000001})",
            {listed, "/b2cgi.fcgi?addIdToPlaylist&id=2000002&playlist=1&index=3&time=…"}},
           {kB2,
            R"({"id": 2000002, "playlist": 4000001})",
            {listed, "/b2cgi.fcgi?listplaylist&id=4000001&time=…",
             "/b2cgi.fcgi?addIdToPlaylist&id=2000002&playlist=1&index=3&time=…"}},
           {kB3,
            R"({"id": 1000003, "playlist": 4000002})",
            {listed, "/b2cgi.fcgi?addIdToPlaylist&id=1000003&playlist=2&index=0&time=…"}},
           {kB3,
            R"({"id": 3000001, "playlist": 4000001})",
            {},
            refusal("Only a track or an album can go in a playlist.")},
           {kB3,
            R"({"id": 2000002, "playlist": 4000009})",
            {listed},
            refusal("That playlist isn't there any more.")},
       }) {
    connect(options);
    EXPECT_EQ(answer_to(PageCall("vevidoz_add_to_playlist", arguments)), answer) << arguments;
    EXPECT_EQ(targets(), sent) << arguments;
    EXPECT_FALSE(woken());
  }
  // The last row was refused, so its unit still has the three entries that it began with.
  EXPECT_THAT(entries(unit(), 4'000'001), ElementsAre(2'000'004, 2'000'008, 2'000'001));
  connect(kB2);
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_add_to_playlist", R"({"id": 1000003, "playlist": 4000001})")),
      "null");
  // The album went in as its two tracks, 2000008 and 2000009, after the three entries there.
  // 2000008 was already in the playlist and is now in it twice.
  EXPECT_THAT(entries(unit(), 4'000'001),
              ElementsAre(2'000'004, 2'000'008, 2'000'001, 2'000'008, 2'000'009));
}

// A B2 lists its playlists without their counts. An entry that Corvani cannot read is one of the
// unit's places all the same, and the end of the playlist lies past it.
TEST_F(Playlists, AddWithoutACountAppendsPastEntriesThatCannotBeRead) {
  connect(kB2);
  unit().change([](sim::State& state) {
    // The track is given an id and an album but no title, and stands for the entry that cannot be
    // read.
    state.library.album(1'000'001)->tracks.push_back({.id = 2'000'099, .album_id = 1'000'001});
    state.library.playlist(4'000'001)->tracks = {2'000'004, 2'000'099, 2'000'008};
  });
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_add_to_playlist", R"({"id": 2000001, "playlist": 4000001})")),
      "null");
  // Three entries, one of them unreadable, put the end at index 3. Counting the readable ones
  // alone would give 2 and put the track before 2000008.
  EXPECT_EQ(targets().back(), "/b2cgi.fcgi?addIdToPlaylist&id=2000001&playlist=1&index=3&time=…");
  EXPECT_THAT(entries(unit(), 4'000'001), ElementsAre(2'000'004, 2'000'099, 2'000'008, 2'000'001));
}

// The page names the entry by its place and its track. Another change to the playlist since the
// page read it, and the command deletes nothing.
TEST_F(Playlists, RemoveDeletesOnlyTheEntryThatThePageSaw) {
  struct Case {
    std::vector<std::uint64_t> before;
    std::uint32_t place;
    std::uint64_t track;
    std::vector<std::uint64_t> after;
  };
  const auto changed =
      refusal("The playlist has changed since it was opened. Open it again and try once more.");
  // The entry goes only if the track at the place is the one that the page names. In the second
  // row place 0 now holds 2000008, not 2000004, and in the third and the last there is no place 2
  // any more, so those playlists stay as they are. In the fourth row the place decides which of
  // two equal entries goes: the one at 2, not the one at 0.
  for (const auto& [before, place, track, after] : std::vector<Case>{
           {{2'000'004, 2'000'008, 2'000'001}, 0, 2'000'004, {2'000'008, 2'000'001}},
           {{2'000'008, 2'000'004, 2'000'001}, 0, 2'000'004, {2'000'008, 2'000'004, 2'000'001}},
           {{2'000'004, 2'000'008}, 2, 2'000'001, {2'000'004, 2'000'008}},
           // The second of two equal entries, and then the same once the first has gone.
           {{2'000'004, 2'000'008, 2'000'004}, 2, 2'000'004, {2'000'004, 2'000'008}},
           {{2'000'008, 2'000'004}, 2, 2'000'004, {2'000'008, 2'000'004}},
       }) {
    connect(kB3);
    unit().change([&](sim::State& state) { state.library.playlist(4'000'001)->tracks = before; });
    // A row whose playlist is the same before and after is one that must be refused.
    const bool removes = before != after;
    EXPECT_EQ(answer_to(PageCall("vevidoz_remove_from_playlist",
                                 fmt::format(R"({{"playlist": 4000001, "place": {}, "track": {}}})",
                                             place, track))),
              removes ? "null" : changed);
    // The entries are read again first in every case, and the delete follows only when they match.
    std::vector<std::string> sent = {"/b2cgi.fcgi?listplaylist&id=4000001&time=…"};
    if (removes) {
      sent.push_back(
          fmt::format("/b2cgi.fcgi?deletePlaylistIndex&playlist=1&index={}&time=…", place));
    }
    EXPECT_EQ(targets(), sent);
    EXPECT_EQ(entries(unit(), 4'000'001), after);
  }
  // 1000001 is the id of an album.
  EXPECT_EQ(answer_to(PageCall("vevidoz_remove_from_playlist",
                               R"({"playlist": 1000001, "place": 0, "track": 2000004})")),
            refusal("That isn't a playlist."));
}

// An entry that Corvani cannot read is not shown, but the unit counts it among the places.
TEST_F(Playlists, RemoveCountsPlacesAsTheUnitDoes) {
  connect(kB3);
  unit().change([](sim::State& state) {
    state.library.album(1'000'001)->tracks.push_back({.id = 2'000'099, .album_id = 1'000'001});
    state.library.playlist(4'000'001)->tracks = {2'000'099, 2'000'004, 2'000'008};
  });
  EXPECT_THAT(answer_to(PageCall("vevidoz_playlist_tracks", R"({"playlist": 4000001})")),
              testing::StartsWith(R"([{"id":2000004,)"));
  // The page was shown two entries, so 2000008 is at place 1 for it. The unit has the unreadable
  // entry in front and holds the same track at index 2. The place has to be translated before the
  // delete, or 2000004 would go instead.
  EXPECT_EQ(answer_to(PageCall("vevidoz_remove_from_playlist",
                               R"({"playlist": 4000001, "place": 1, "track": 2000008})")),
            "null");
  EXPECT_THAT(targets().back(), "/b2cgi.fcgi?deletePlaylistIndex&playlist=1&index=2&time=…");
  EXPECT_THAT(entries(unit(), 4'000'001), ElementsAre(2'000'099, 2'000'004));
}

TEST_F(Playlists, DeleteNeedsTheIdListedUnderTheNameThatThePageSaw) {
  const auto changed = refusal("The playlists have changed. Look again and try once more.");
  // The name must match to the letter: a different case, a missing letter or a space at the end is
  // enough to refuse. The listing is read each time, but deleteID is sent for the exact name
  // alone.
  for (const auto& [name, answer] : std::vector<std::pair<std::string, std::string>>{
           {"sunday morning", changed},
           {"Sunday Mornin", changed},
           {"Sunday Morning ", changed},
           {"Sunday Morning", "null"},
       }) {
    connect(kB3);
    EXPECT_EQ(answer_to(PageCall("vevidoz_delete_playlist",
                                 fmt::format(R"({{"playlist": 4000001, "name": "{}"}})", name))),
              answer)
        << name;
    std::vector<std::string> sent = {"/b2cgi.fcgi?listplaylists&time=…"};
    if (answer == "null") {
      sent.emplace_back("/b2cgi.fcgi?deleteID&id=4000001&time=…");
    }
    EXPECT_EQ(targets(), sent) << name;
  }
  // The last row's unit is still connected, and that row was the one that deleted.
  EXPECT_EQ(unit().state().library.playlist(4'000'001), nullptr);

  // Of two playlists of one name, the one that the page chose.
  connect(kB3);
  // With two playlists called Sunday Morning the name can't tell them apart, so the id must
  // decide. The older one, 4000001, has to survive.
  unit().change([](sim::State& state) {
    state.library.playlists.push_back({.id = 4'000'003, .name = "Sunday Morning"});
  });
  EXPECT_EQ(answer_to(PageCall("vevidoz_delete_playlist",
                               R"({"playlist": 4000003, "name": "Sunday Morning"})")),
            "null");
  EXPECT_THAT(unit().state().library.playlists,
              ElementsAre(testing::Field(&sim::Playlist::id, 4'000'001),
                          testing::Field(&sim::Playlist::id, 4'000'002)));
  EXPECT_EQ(answer_to(PageCall("vevidoz_delete_playlist", R"({"playlist": 2000001, "name": "x"})")),
            refusal("That isn't a playlist."));
  EXPECT_FALSE(woken());
}

TEST_F(Playlists, PlayFromATrackFallsBackOnTheTrackAloneWhenTheUnitRefuses) {
  // The capture is set up before the commands run, so that it holds the line that the fallback
  // logs.
  LogCapture log;
  connect(kB3);
  EXPECT_EQ(answer_to(PageCall("vevidoz_play_playlist_from",
                               R"({"playlist": 4000001, "track": 2000008})")),
            "null");
  EXPECT_THAT(targets(),
              ElementsAre("/b2cgi.fcgi?startPlaylist&playlist=4000001&id=2000008&sonos=0&time=…"));
  // All three entries are queued, though play starts from the second.
  EXPECT_EQ(unit().state().own.queue.size(), 3U);

  connect(kB2);
  EXPECT_EQ(answer_to(PageCall("vevidoz_play_playlist_from",
                               R"({"playlist": 4000001, "track": 2000008})")),
            "null");
  // This unit answers startPlaylist with a 404. The command then asks for the track by itself, and
  // the page still sees success.
  EXPECT_THAT(targets(),
              ElementsAre("/b2cgi.fcgi?startPlaylist&playlist=4000001&id=2000008&sonos=0&time=…",
                          "/b2cgi.fcgi?playID&2000008&sonos=0&time=…"));
  EXPECT_EQ(unit().state().own.track()->title, "Bramley");
  EXPECT_THAT(log.lines(), testing::Contains("[corvani_lib::helix::client][INFO] The unit refused "
                                             "startPlaylist (HTTP 404); playing the track alone."));

  // A unit that does not answer is not asked again another way.
  connect(kB2);
  unit().add_fault(sim::Fault::cut());
  EXPECT_EQ(answer_to(PageCall("vevidoz_play_playlist_from",
                               R"({"playlist": 4000001, "track": 2000008})")),
            kUnreachableAnswer);
  // The one request is startPlaylist. The fallback is for a unit that refuses, not for one that
  // has gone quiet.
  EXPECT_EQ(targets().size(), 1U);
  EXPECT_EQ(answer_to(PageCall("vevidoz_play_playlist_from",
                               R"({"playlist": 4000001, "track": 12000001})")),
            refusal("That isn't a track in a playlist."));
  EXPECT_FALSE(woken());
}

}  // namespace
}  // namespace corvani::test
