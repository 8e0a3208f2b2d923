/*
 * Checks the commands that search and list a B3's library, from the arguments that the page sends
 * to the request target and on to the items in the answer. Bad arguments are refused before a
 * request goes out, odd but usable ones are brought into range, and the unit's reply is turned
 * into items of one common form. The last two tests run one shared table of commands against a
 * Helix and against no unit at all, so a command added to the table is covered by both.
 */
#include <gmock/gmock.h>

#include "commands/refusals.h"
#include "commands/unit_fixture.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Library = UnitCommandsTest;

const sim::Options kB3{.family = sim::Family::b3};
const std::string kHelixRefusal = refusal("The Helix doesn't do that.");

// Builds the arguments of a search as the page sends them. The text isn't escaped, so it must hold
// no quote or backslash.
std::string search(std::string_view kind, std::string_view text, int offset, int count) {
  return fmt::format(R"({{"kind": "{}", "text": "{}", "offset": {}, "count": {}}})", kind, text,
                     offset, count);
}

TEST_F(Library, SearchAsksForOneKindAPageOfAtMostAThousandAndTheTextLast) {
  struct Case {
    std::string arguments;
    std::string target;
  };
  const std::string cgi = "/b2cgi.fcgi?search&";
  // The count is held between 1 and 1000: 0 becomes 1 and 5000 becomes 1000, while an offset of
  // 20000 passes unchanged. Trimming removes the wide space U+2003 as well. The & has to become
  // %26, or the rest of the text would read as another parameter. The words "search" and "status"
  // lose their plain s to %73, even inside "research". A blank text is still sent, as an empty
  // string.
  for (const auto& [arguments, target] : std::vector<Case>{
           {search("albums", "salt", 0, 200),
            "artists=N&albums=Y&tracks=N&radio=N&video=N&offset=0&count=200&time=…&string=salt"},
           {search("tracks", "x", 20000, 0),
            "artists=N&albums=N&tracks=Y&radio=N&video=N&offset=20000&count=1&time=…&string=x"},
           {search("artists", "x", 0, 5000),
            "artists=Y&albums=N&tracks=N&radio=N&video=N&offset=0&count=1000&time=…&string=x"},
           {search("tracks", "  Gulls & Greys\u2003", 0, 10),
            "artists=N&albums=N&tracks=Y&radio=N&video=N&offset=0&count=10&time=…"
            "&string=Gulls%20%26%20Greys"},
           {search("tracks", "research status", 0, 10),
            "artists=N&albums=N&tracks=Y&radio=N&video=N&offset=0&count=10&time=…"
            "&string=re%73earch%20%73tatus"},
           {search("tracks", "   ", 0, 10),
            "artists=N&albums=N&tracks=Y&radio=N&video=N&offset=0&count=10&time=…&string="},
       }) {
    // A new connection for each case, so that targets() holds the one request of that case.
    connect(kB3);
    EXPECT_THAT(answer_to(PageCall("vevidoz_search", arguments)), testing::StartsWith("["))
        << arguments;
    EXPECT_THAT(targets(), ElementsAre(cgi + target));
    EXPECT_FALSE(woken());
  }
}

TEST_F(Library, AnswersTheItemsOfTheUnitsListInItsOrder) {
  connect(kB3);
  // Offset 1 passes over "Salt Roads", and a count of 2 ends the list before "Inland". The count
  // in an item is the album's number of tracks; it is null for a track, just as the album's name
  // is null for an album.
  EXPECT_EQ(answer_to(PageCall("vevidoz_search", search("albums", "A", 1, 2))),
            R"([{"id":1000002,"kind":"album","name":"Paper Harbour",)"
            R"("artist":"Mira Olsk & the Tovelings","album":null,"count":4},)"
            R"({"id":1000003,"kind":"album","name":"Windfall","artist":"The Quiet Orchard",)"
            R"("album":null,"count":2}])");
  EXPECT_EQ(answer_to(PageCall("vevidoz_artist_albums", R"({"artist": 3000001})")),
            R"([{"id":1000001,"kind":"album","name":"Salt Roads","artist":"Halden Marsh",)"
            R"("album":null,"count":3},{"id":1000004,"kind":"album","name":"Inland",)"
            R"("artist":"Halden Marsh","album":null,"count":2}])");
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_album_tracks", R"({"album": 1000003})")),
      R"([{"id":2000008,"kind":"track","name":"Bramley","artist":"The Quiet Orchard",)"
      R"("album":"Windfall","count":null},{"id":2000009,"kind":"track",)"
      R"("name":"Ladder Song","artist":"The Quiet Orchard","album":"Windfall","count":null}])");
  // The id is the unit's to judge.
  EXPECT_EQ(answer_to(PageCall("vevidoz_artist_albums", R"({"artist": 1000001})")), "[]");
  // The last target shows that an album's id given as an artist was really sent, and that the
  // empty list was the unit's reply.
  EXPECT_THAT(targets(),
              ElementsAre("/b2cgi.fcgi?search&artists=N&albums=Y&tracks=N&radio=N&video=N&offset=1"
                          "&count=2&time=…&string=A",
                          "/b2cgi.fcgi?listartist&id=3000001&time=…",
                          "/b2cgi.fcgi?listalbum&id=1000003&time=…",
                          "/b2cgi.fcgi?listartist&id=1000001&time=…"));
}

TEST_F(Library, TakesTheFirstListOfTheReplyAndRefusesAReplyWithoutOne) {
  struct Case {
    std::string reply;
    std::string answer;
  };
  // The members are tried in order: "total" is no list, "a" is taken and "b" is ignored. An id may
  // come as text or as a number. The item is a track whichever command asked, so its kind comes
  // from the item and not from the command. An empty list is an answer, but a reply with no list
  // in it is a failure.
  for (const auto& [reply, answer] : std::vector<Case>{
           {R"({"total": 1, "a": [{"id": "2000001", "title": "Song"}], "b": [{"id": 2000002}]})",
            R"([{"id":2000001,"kind":"track","name":"Song","artist":null,"album":null,)"
            R"("count":null}])"},
           {"[]", "[]"},
           {R"({"total": 0})", kBadReplyAnswer},
           {"<html>", kBadReplyAnswer},
       }) {
    connect(kB3);
    // The fault is bound to no request and no number of times, so all three commands below get the
    // same reply.
    unit().add_fault(sim::Fault::body(reply));
    for (const auto& [command, arguments] : std::vector<std::pair<std::string, std::string>>{
             {"vevidoz_search", search("tracks", "song", 0, 5)},
             {"vevidoz_artist_albums", R"({"artist": 3000001})"},
             {"vevidoz_album_tracks", R"({"album": 1000001})"},
         }) {
      EXPECT_EQ(answer_to(PageCall(command, arguments)), answer) << command << " " << reply;
    }
  }
}

TEST_F(Library, ASearchWithoutItsPageIsRefusedByTheFirstMissingKey) {
  connect(kB3);
  // These failures are plain strings, without the code and message of the others, because the
  // arguments can't be read and the command itself doesn't run. With both keys missing, offset is
  // the one named.
  EXPECT_EQ(answer_to(PageCall("vevidoz_search", R"({"kind": "albums", "text": "", "offset": 0})")),
            "failure:\"invalid args `count` for command `vevidoz_search`: command vevidoz_search "
            "missing required key count\"");
  EXPECT_EQ(answer_to(PageCall("vevidoz_search", R"({"kind": "albums", "text": ""})")),
            "failure:\"invalid args `offset` for command `vevidoz_search`: command vevidoz_search "
            "missing required key offset\"");
  EXPECT_EQ(answer_to(PageCall("vevidoz_search", search("playlists", "", 0, 1))),
            "failure:\"invalid args `kind` for command `vevidoz_search`: unknown variant "
            "`playlists`, expected one of `artists`, `albums`, `tracks`\"");
  EXPECT_THAT(targets(), IsEmpty());
}

// Every command of the library, its playlists, presets and covers, with arguments that it takes.
struct Call {
  std::string command;
  std::string arguments;
  // Whether the call wakes the session even when a Helix unit refuses it. Calls that leave this
  // out are expected not to wake it.
  bool wakes = false;
};

// The table is built on the first call and then shared by reference, so both tests walk the same
// list. A new command belongs here with arguments that can be read, since otherwise it would fail
// on them before the check on the unit is reached.
const std::vector<Call>& library_calls() {
  static const std::vector<Call> calls = {
      {"vevidoz_search", search("tracks", "a", 0, 10)},
      {"vevidoz_artist_albums", R"({"artist": 3000001})"},
      {"vevidoz_album_tracks", R"({"album": 1000001})"},
      {"vevidoz_play_item", R"({"id": 2000001})", true},
      {"vevidoz_play_cd", R"({"track": 1})", true},
      {"vevidoz_queue", R"({"id": 2000001})", true},
      {"vevidoz_set_shuffle", R"({"on": true})", true},
      {"vevidoz_seek", R"({"fraction": 0.5})", true},
      {"vevidoz_playlists", "{}"},
      {"vevidoz_playlist_tracks", R"({"playlist": 4000001})"},
      {"vevidoz_new_playlist", R"({"name": "Later"})"},
      {"vevidoz_add_to_playlist", R"({"id": 2000001, "playlist": 4000001})"},
      {"vevidoz_remove_from_playlist", R"({"playlist": 4000001, "place": 0, "track": 2000004})"},
      {"vevidoz_delete_playlist", R"({"playlist": 4000001, "name": "Sunday Morning"})"},
      {"vevidoz_play_playlist_from", R"({"playlist": 4000001, "track": 2000004})"},
      {"vevidoz_presets", "{}"},
      {"vevidoz_save_preset", R"({"fromSearch": false, "index": 2, "slot": 0})"},
      {"vevidoz_rename", R"({"id": 2000001, "name": "Low Tide"})"},
      {"vevidoz_move_album", R"({"album": 1000001, "artist": "Someone"})"},
      {"vevidoz_delete_item", R"({"id": 1000001, "name": "Salt Roads"})"},
      {"vevidoz_album_art", R"({"album": 1000001})"},
      {"vevidoz_set_album_art", R"({"album": 1000001, "url": "https://art.example/a.png"})"},
  };
  return calls;
}

TEST_F(Library, EveryCommandRefusesAHelixAndSendsItNothing) {
  // Without options this connects to a Helix.
  connect();
  for (const auto& [command, arguments, wakes] : library_calls()) {
    EXPECT_EQ(answer_to(PageCall(command, arguments)), kHelixRefusal) << command;
    // Read once after each command, as the answer must cover that command alone: vevidoz_playlists
    // expects false straight after vevidoz_seek expects true.
    EXPECT_EQ(woken(), wakes) << command;
  }
  EXPECT_THAT(targets(), IsEmpty());
}

TEST_F(Library, EveryCommandNeedsAUnitAndWakesNothingWithoutOne) {
  // There is no connect() here, so the commands have no unit. The wakes column isn't compared,
  // because without a unit even the playback commands leave the session asleep.
  for (const auto& [command, arguments, wakes] : library_calls()) {
    EXPECT_EQ(answer_to(PageCall(command, arguments)),
              R"(failure:{"code":"notConnected","message":"Not connected to a Vevidoz."})")
        << command;
    EXPECT_FALSE(woken()) << command;
  }
}

}  // namespace
}  // namespace corvani::test
