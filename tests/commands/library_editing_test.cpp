/*
 * Checks the commands that rename, move and delete library items on a simulated B3, by the answer,
 * the exact requests and the library left behind. Renaming and moving take one request once the
 * arguments pass. Deleting takes a chain: read the status, search page by page for the item by its
 * name, and send the delete when both id and name match. A failure at one step must keep the later
 * ones from being sent, which is why the full list of targets is compared. Calling connect(kB3)
 * again gives the next case its own record and library.
 */
#include <algorithm>
#include <map>

#include <gmock/gmock.h>

#include "base/text.h"
#include "commands/refusals.h"
#include "commands/unit_fixture.h"
#include "sim/state/generated_library.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using LibraryEditing = UnitCommandsTest;

const sim::Options kB3{.family = sim::Family::b3};
// targets() shows the time parameter as a fixed "…", so whole targets can be compared as text.
const std::string kStatus = "/b2cgi.fcgi?status&time=…";

// The backslashes survive the raw string on purpose: the quotes around the name end up inside a
// JSON string, where they must be escaped.
std::string changed(std::string_view name) {
  return refusal(fmt::format(
      R"(The library has changed, and \"{}\" isn't where it was. Look again and try once more.)",
      name));
}

// The name goes into the JSON as it stands, so it must hold no quote or backslash.
std::string delete_item(std::uint64_t id, std::string_view name) {
  return fmt::format(R"({{"id": {}, "name": "{}"}})", id, name);
}

// Builds the target expected for one page of a delete's search. Pages count from 0 and hold 500
// items, so page 1 gives offset=500. The text must already be percent-encoded.
std::string search(std::string_view kind, std::string_view text, int page) {
  return fmt::format(
      "/b2cgi.fcgi?search&artists=N&albums={}&tracks={}&radio=N&video=N&offset={}"
      "&count=500&time=…&string={}",
      kind == "albums" ? "Y" : "N", kind == "tracks" ? "Y" : "N", page * 500, text);
}

TEST_F(LibraryEditing, RenameAndMoveSendTheTrimmedNameLast) {
  struct Case {
    std::string command;
    std::string arguments;
    std::vector<std::string> targets;
    std::string answer = "null";
  };
  // In "Sunday status" the s of "status" goes out as %73, which decodes to the same letter but
  // keeps that word, also the name of a request, out of the target. A no-break space counts as
  // blank, so trimming leaves an empty name. The track 2000003 with an empty artist gets the
  // message about albums, so the kind of item is checked before the name.
  for (const auto& [command, arguments, sent, answer] : std::vector<Case>{
           {"vevidoz_rename",
            R"({"id": 3000003, "name": "  The Orchard\t"})",
            {"/b2cgi.fcgi?renameID&id=3000003&time=…&name=The%20Orchard"}},
           {"vevidoz_rename",
            R"({"id": 4000001, "name": "Sunday status"})",
            {"/b2cgi.fcgi?renameID&id=4000001&time=…&name=Sunday%20%73tatus"}},
           {"vevidoz_rename",
            R"({"id": 2000001, "name": " "})",
            {},
            refusal("A name can't be empty.")},
           {"vevidoz_move_album",
            R"({"album": 1000003, "artist": " Halden Marsh "})",
            {"/b2cgi.fcgi?moveID&id=1000003&time=…&name=Halden%20Marsh"}},
           {"vevidoz_move_album",
            R"({"album": 2000003, "artist": ""})",
            {},
            refusal("Only an album can move to another artist.")},
           {"vevidoz_move_album",
            R"({"album": 1000003, "artist": "\u00a0"})",
            {},
            refusal("An artist's name can't be empty.")},
       }) {
    connect(kB3);
    EXPECT_EQ(answer_to(PageCall(command, arguments)), answer) << arguments;
    EXPECT_EQ(targets(), sent) << arguments;
    EXPECT_FALSE(woken());
  }
  connect(kB3);
  EXPECT_EQ(answer_to(PageCall("vevidoz_rename", R"({"id": 3000003, "name": "Orchard"})")), "null");
  EXPECT_EQ(answer_to(PageCall("vevidoz_move_album", R"({"album": 1000003, "artist": "Wren"})")),
            "null");
  // The album was the artist's last one. Moving it to a name that the library lacked makes a new
  // artist and removes the old one.
  const auto library = unit().state().library;
  EXPECT_EQ(library.artist(library.album(1'000'003)->artist_id)->name, "Wren");
  EXPECT_EQ(library.artist(3'000'003), nullptr);  // left with no album
}

// The unit's library, searched again as the page searched it, must still list the item under the
// id and the name that the page showed.
TEST_F(LibraryEditing, DeleteFindsTheItemAgainUnderItsIdAndName) {
  struct Case {
    std::uint64_t id;
    std::string name;
    std::vector<std::string> targets;
    std::string answer = "null";
  };
  // The name must match to the letter: "salt roads" is searched for but then refused, although the
  // search itself may ignore case. Id 1000004 belongs to "Inland", so finding "Salt Roads" isn't
  // enough either. Artists and playlists are refused before the status is read.
  for (const auto& [id, name, sent, answer] : std::vector<Case>{
           {1'000'001,
            "Salt Roads",
            {kStatus, search("albums", "Salt%20Roads", 0),
             "/b2cgi.fcgi?deleteID&id=1000001&time=…"}},
           {2'000'008,
            "Bramley",
            {kStatus, search("tracks", "Bramley", 0), "/b2cgi.fcgi?deleteID&id=2000008&time=…"}},
           {1'000'001,
            "salt roads",
            {kStatus, search("albums", "salt%20roads", 0)},
            changed("salt roads")},
           {1'000'001,
            "Salt Roads Deluxe",
            {kStatus, search("albums", "Salt%20Roads%20Deluxe", 0)},
            changed("Salt Roads Deluxe")},
           {1'000'004,
            "Salt Roads",
            {kStatus, search("albums", "Salt%20Roads", 0)},
            changed("Salt Roads")},
           {3'000'001, "Halden Marsh", {}, refusal("Only an album or a track can be deleted.")},
           {4'000'001, "Sunday Morning", {}, refusal("Only an album or a track can be deleted.")},
       }) {
    connect(kB3);
    // A copy of the whole library, so that a refused delete can be shown to have changed nothing
    // at all.
    const auto before = unit().state().library;
    EXPECT_EQ(answer_to(PageCall("vevidoz_delete_item", delete_item(id, name))), answer) << name;
    EXPECT_EQ(targets(), sent) << name;
    if (answer == "null") {
      EXPECT_EQ(unit().state().library.tracks_of(id), std::vector<sim::Track>()) << name;
    } else {
      EXPECT_EQ(unit().state().library, before) << name;
    }
    EXPECT_FALSE(woken());
  }
}

TEST_F(LibraryEditing, DeleteTakesTheSecondOfTwoEqualAlbumsWhenThatIsTheOneShown) {
  connect(kB3);
  std::uint64_t second = 0;
  unit().change([&](sim::State& state) {
    // The library already has a "Windfall", album 1000003, so the search gives two hits with the
    // same name and the id must decide between them.
    second = state.library.add_album("Someone Else", "Windfall", {{"Gust", 200}});
  });
  EXPECT_EQ(answer_to(PageCall("vevidoz_delete_item", delete_item(second, "Windfall"))), "null");
  const auto library = unit().state().library;
  EXPECT_EQ(library.album(second), nullptr);
  // Stops the test here if the wrong album was deleted, as the next line would follow a null
  // pointer.
  ASSERT_NE(library.album(1'000'003), nullptr);
  EXPECT_EQ(library.album(1'000'003)->tracks.size(), 2U);
}

TEST_F(LibraryEditing, DeleteLooksThroughFullPagesAndStopsAtAShortOne) {
  connect(kB3);
  std::vector<std::uint64_t> echoes;
  unit().change([&](sim::State& state) {
    // With 620 matches the first page is full at 500 and the second holds 120. A page that isn't
    // full is the last, so offset 1000 is never asked for.
    for (int album = 0; album < 620; ++album) {
      echoes.push_back(state.library.add_album("Echo Chamber", "Echo", {{"Ping", 60}}));
    }
  });
  EXPECT_EQ(answer_to(PageCall("vevidoz_delete_item", delete_item(1'000'003, "Echo"))),
            changed("Echo"));
  EXPECT_THAT(targets(),
              ElementsAre(kStatus, search("albums", "Echo", 0), search("albums", "Echo", 1)));

  // Without this the targets of the refused delete would stay at the head of the next list.
  unit().clear_record();
  EXPECT_EQ(answer_to(PageCall("vevidoz_delete_item", delete_item(echoes.back(), "Echo"))), "null");
  EXPECT_THAT(targets(),
              ElementsAre(kStatus, search("albums", "Echo", 0), search("albums", "Echo", 1),
                          fmt::format("/b2cgi.fcgi?deleteID&id={}&time=…", echoes.back())));
}

// A large library, where a common title fills more than one page.
TEST_F(LibraryEditing, DeleteFindsATrackAmongFiftyThousand) {
  connect(kB3);
  unit().change(
      [](sim::State& state) { use_library(state, sim::generated_library({.tracks = 50'000})); });
  const auto library = unit().state().library;
  // The last of the tracks of the title that the most share; the unit finds its name in all of
  // them.
  std::map<std::string, std::vector<std::uint64_t>> by_title;
  for (const auto& album : library.albums) {
    for (const auto& track : album.tracks) {
      by_title[track.title].push_back(track.id);
    }
  }
  const auto& [title, ids] = *std::ranges::max_element(
      by_title, {}, [](const auto& entry) { return entry.second.size(); });
  // Guards the purpose of the test: with 500 tracks or fewer the item could be found on the first
  // page.
  ASSERT_GT(ids.size(), 500U);
  std::size_t matches = 0;
  for (const auto& album : library.albums) {
    for (const auto& track : album.tracks) {
      // Counts the search hits up to and including the wanted track, taking them in order of id. A
      // title that merely contains the wanted one counts too, in either case, since the unit's
      // search returns it and it takes up room on a page.
      matches += track.id <= ids.back() &&
                 to_lower(track.title).find(to_lower(title)) != std::string::npos;
    }
  }
  EXPECT_EQ(answer_to(PageCall("vevidoz_delete_item", delete_item(ids.back(), title))), "null");
  // One status request, the pages up to the one with the track, and one delete. The division
  // rounds up: 500 hits need 999 / 500 = 1 page, 501 need 1000 / 500 = 2.
  EXPECT_EQ(targets().size(), 1 + (matches + 499) / 500 + 1);
  EXPECT_EQ(unit().state().library.track(ids.back()), nullptr);
}

TEST_F(LibraryEditing, DeleteWaitsForARipAndIsNotSentTwice) {
  connect(kB3);
  unit().change([](sim::State& state) {
    // A rip in progress ends the chain at the status request, before any search.
    state.disc.rip = sim::Rip{.artist = "A", .album = "B", .titles = {"One", "Two"}};
  });
  EXPECT_EQ(answer_to(PageCall("vevidoz_delete_item", delete_item(1'000'001, "Salt Roads"))),
            refusal("Wait for the rip to finish before deleting anything."));
  EXPECT_THAT(targets(), ElementsAre(kStatus));

  // Busy with something else, the unit may delete.
  connect(kB3);
  unit().change(
      [](sim::State& state) { state.jobs = {{.kind = sim::Job::Kind::scan, .seconds_left = 9}}; });
  // The cut has no times(), so a second delete would fail as well and show up as a further target.
  // Status and search requests pass untouched.
  unit().add_fault(sim::Fault::cut().only("deleteID"));
  EXPECT_EQ(answer_to(PageCall("vevidoz_delete_item", delete_item(1'000'001, "Salt Roads"))),
            kUnreachableAnswer);
  EXPECT_THAT(targets(), ElementsAre(kStatus, search("albums", "Salt%20Roads", 0),
                                     "/b2cgi.fcgi?deleteID&id=1000001&time=…"));
}

}  // namespace
}  // namespace corvani::test
