/*
 * Records plays into a listening log in a temporary folder and checks what is listed, what the
 * file holds and which entry is remembered as the last. The fixture's `record` and `listed` wrap
 * the program's own functions, and `play` builds both the input and the expected entries. Some
 * tests write or replace the file behind the history's back, to show how it copes with damaged
 * lines, a cut end or a path it can't use.
 */
#include "app/history/history.h"

#include <gmock/gmock.h>

#include "app/history/commands.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace corvani::app {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::uint64_t kMinuteMs = 60'000;

// The defaults stand for an ordinary radio play without an album, so a test names only what
// matters to it.
Play play(std::uint64_t at, std::string track, std::optional<std::string> artist = "Band",
          std::optional<std::string> album = std::nullopt,
          std::optional<std::string> source = "radio") {
  return {.at = at,
          .track = std::move(track),
          .artist = std::move(artist),
          .album = std::move(album),
          .source = std::move(source)};
}

// Cases are written in the order of play, while the history lists the latest first.
std::vector<Play> newest_first(const std::vector<Play>& plays) {
  return {plays.rbegin(), plays.rend()};
}

// The `data` folder doesn't exist at first, so the first record has to create it. Folder, file and
// history depend on each other in that order of declaration.
class HistoryTest : public testing::Test {
 protected:
  void record(const Play& seen) {
    record_play(*history, seen.track, seen.artist, seen.album, seen.source, seen.at);
  }
  std::vector<Play> listed(std::optional<std::uint64_t> limit = std::nullopt) const {
    return helix_history(*history, limit);
  }

  test::TempFolder folder;
  Path file = folder / "data/listening-log.jsonl";
  std::shared_ptr<History> history = open_history(file);
};

// A play is held against the newest entry written, not the last one seen. In the first case minute
// 29 is skipped, yet minute 30 is written, being 30 after minute 0; minute 59 is only 29 after
// that and is skipped, 60 is written and 70 is not. B between two plays of A makes the second A
// new. The source alone doesn't make a play new, and neither does a time before the newest entry,
// though an unsigned difference would wrap to a huge gap.
TEST_F(HistoryTest, ATrackIsWrittenAgainOnlyAfterHalfAnHour) {
  const struct {
    std::string what;
    std::vector<Play> seen;
    std::vector<Play> written;
  } cases[] = {
      {"a track that plays for 70 minutes",
       {play(0, "Song"), play(29 * kMinuteMs, "Song"), play(30 * kMinuteMs, "Song"),
        play(59 * kMinuteMs, "Song"), play(60 * kMinuteMs, "Song"), play(70 * kMinuteMs, "Song")},
       {play(0, "Song"), play(30 * kMinuteMs, "Song"), play(60 * kMinuteMs, "Song")}},
      {"A, B and A again",
       {play(0, "A"), play(kMinuteMs / 3, "B"), play(2 * kMinuteMs / 3, "A")},
       {play(0, "A"), play(kMinuteMs / 3, "B"), play(2 * kMinuteMs / 3, "A")}},
      {"the same track from another source",
       {play(0, "Song", "Band", "LP", "radio"), play(kMinuteMs, "Song", "Band", "LP", "cd")},
       {play(0, "Song", "Band", "LP", "radio")}},
      {"another artist or album, or none",
       {play(0, "Song"), play(1, "Song", "Other"), play(2, "Song", std::nullopt),
        play(3, "Song", std::nullopt, "LP")},
       {play(0, "Song"), play(1, "Song", "Other"), play(2, "Song", std::nullopt),
        play(3, "Song", std::nullopt, "LP")}},
      {"a clock that went back",
       {play(kMinuteMs, "Song"), play(0, "Song")},
       {play(kMinuteMs, "Song")}},
  };
  for (const auto& [what, seen, written] : cases) {
    SCOPED_TRACE(what);
    // Each case needs an empty log and no remembered entry, or the "Song" of one case would count
    // as a repeat in the next.
    ASSERT_TRUE(helix_clear_history(*history));
    for (const Play& each : seen) {
      record(each);
    }
    EXPECT_EQ(listed(), newest_first(written));
  }
}

TEST_F(HistoryTest, AStatusCountsWhenTheUnitPlaysATrack) {
  helix::UnitStatus status{
      .playing = true, .source = "cd", .artist = "Band", .album = "LP", .track = "Song"};
  record_playing(*history, status, 1);
  // A new title, so that only the pause can be what keeps it out of the log, not the rule about
  // repeats.
  status.track = "Paused";
  status.playing = false;
  record_playing(*history, status, 2);
  status.track.reset();
  status.playing = true;
  record_playing(*history, status, 3);
  EXPECT_THAT(listed(), ElementsAre(play(1, "Song", "Band", "LP", "cd")));
}

// Absent fields are written as null, not left out, and characters outside ASCII stay as they are.
// The newline ends each entry, the last one included.
TEST_F(HistoryTest, EachEntryIsOneCompactLine) {
  record(play(1767225600000, "Zoë \"live\"", "Band", std::nullopt, "radio"));
  record(play(1767225700000, "Next", std::nullopt, "LP", std::nullopt));
  EXPECT_EQ(read_file(file).value(),
            "{\"at\":1767225600000,\"track\":\"Zoë \\\"live\\\"\",\"artist\":\"Band\",\"album\":"
            "null,\"source\":\"radio\"}\n"
            "{\"at\":1767225700000,\"track\":\"Next\",\"artist\":null,\"album\":\"LP\",\"source\":"
            "null}\n");
}

// One unit sent a new title of megabytes at each poll.
TEST_F(HistoryTest, EachTextIsCutBetweenCharactersAtAThousand) {
  // With 999 letters in front, the next character is the thousandth and the last kept. It may take
  // two bytes, as "é" does, or four, as "𝄞" does: the limit counts characters, so neither is split
  // or dropped.
  const std::string thousand(999, 'a');
  const Play sent =
      play(0, thousand + "éé", thousand + "𝄞x", thousand + "bc", std::string(2 * 1024 * 1024, 's'));
  record(sent);
  record(sent);  // Seen again, and cut again the same.
  EXPECT_THAT(listed(), ElementsAre(play(0, thousand + "é", thousand + "𝄞", thousand + "b",
                                         std::string(1000, 's'))));
  // One entry of four cut texts takes a little over 4,000 bytes; a second one, or the uncut source
  // of two megabytes, would go past the bound.
  EXPECT_LT(read_file(file)->size(), 5000U);

  // A log written before texts were cut is read cut.
  ASSERT_TRUE(write_file(file, R"({"at":1,"track":")" + std::string(3000, 't') + "\"}\n"));
  EXPECT_THAT(listed(), ElementsAre(play(1, std::string(1000, 't'), std::nullopt, std::nullopt,
                                         std::nullopt)));
}

TEST_F(HistoryTest, OnlyTheDamagedLinesAreSkipped) {
  // Nothing has been recorded yet, so the folder has to be made by hand.
  ASSERT_TRUE(create_folder_for(file));
  // The bad byte and the Windows line end are spliced in as ordinary literals, since a raw string
  // has no escapes.
  ASSERT_TRUE(write_file(file, R"({"at":1,"track":"First"}
{}
not json
{"at":2,"track":"Cut sh
{"at":3,"track":"Bad byte )"
                               "\xff"
                               R"("}
{"at":4,"track":"Twice","track":"Twice"}
{"at":-5,"track":"Before 1970"}
{"at":6.5,"track":"Fraction"}
{"at":7,"track":"Odd artist","artist":7}
{"at":8}
[9,"As a list","Band",null,"usb"]
[10,"Short list"]
{"at":11,"track":"Rock &amp; Pop","artist":"A &lt;B&gt;","album":null,"source":"R&amp;B FM","new":true}
{"at":12,"track":"Windows"})"
                               "\r\n"));
  // Of the lines with an object or a list, those with a repeated key, a negative or fractional
  // time, a field of the wrong type or a missing one are dropped whole. An unknown key does no
  // harm, and a list is read in the order time, track, artist, album, source. Entities are decoded
  // in track and artist, but the source stays as written.
  EXPECT_EQ(listed(), (std::vector<Play>{
                          play(12, "Windows", std::nullopt, std::nullopt, std::nullopt),
                          play(11, "Rock & Pop", "A <B>", std::nullopt, "R&amp;B FM"),
                          play(9, "As a list", "Band", std::nullopt, "usb"),
                          play(1, "First", std::nullopt, std::nullopt, std::nullopt),
                      }));
}

TEST_F(HistoryTest, TheLimitCountsFromTheNewest) {
  // The titles differ, so none counts as a repeat although they are a millisecond apart.
  for (std::uint64_t at = 0; at < 600; ++at) {
    record(play(at, "Track " + std::to_string(at)));
  }
  EXPECT_THAT(listed(2), ElementsAre(play(599, "Track 599"), play(598, "Track 598")));
  // Zero is a real limit and doesn't fall back to the default.
  EXPECT_THAT(listed(0), IsEmpty());
  // Without a limit the newest 500 are listed, which are 599 down to 100.
  const auto all = listed();
  ASSERT_EQ(all.size(), 500U);
  EXPECT_EQ(all.back(), play(100, "Track 100"));
  // A larger limit goes past that default, up to all there is.
  EXPECT_EQ(listed(1000).size(), 600U);
}

TEST_F(HistoryTest, StartsFromTheNewestEntryThatCanBeRead) {
  record(play(0, "Song"));
  record(play(kMinuteMs, "Other"));
  // An entry cut off in the middle, with no newline after it.
  ASSERT_TRUE(OutputFile::append_to(file)->write("{\"at\":2,\"track\":\"Cut"));

  history = open_history(file);
  EXPECT_EQ(history->last(), play(kMinuteMs, "Other"));
  record(play(2 * kMinuteMs, "Other"));  // Repeats the newest.
  // This entry must come back in the list, so it can't be joined to the cut line before it. It is
  // no repeat either, as "Other" was written after the first "Song".
  record(play(3 * kMinuteMs, "Song"));
  EXPECT_EQ(listed(),
            (std::vector{play(3 * kMinuteMs, "Song"), play(kMinuteMs, "Other"), play(0, "Song")}));
}

TEST_F(HistoryTest, ClearingStartsAfresh) {
  record(play(0, "Song"));
  ASSERT_TRUE(helix_clear_history(*history));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_THAT(listed(), IsEmpty());
  ASSERT_TRUE(helix_clear_history(*history));  // Nothing to delete.

  // One millisecond after the same track, and still written: clearing also forgets the last entry.
  record(play(1, "Song"));
  EXPECT_THAT(listed(), ElementsAre(play(1, "Song")));
}

TEST_F(HistoryTest, AHistoryThatCannotBeClearedSaysSo) {
  record(play(0, "Song"));
  // A folder with something in it takes the file's place, which makes the removal fail.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "in the way");

  const auto cleared = helix_clear_history(*history);
  ASSERT_FALSE(cleared);
  EXPECT_EQ(helix::command_error_value(cleared.error()),
            json_object({{"code", "invalid"},
                         {"message", "The history couldn't be cleared: Directory not empty"}}));
  // A failed clear leaves the remembered entry alone.
  EXPECT_EQ(history->last(), play(0, "Song"));
}

TEST_F(HistoryTest, AnEntryThatCannotBeWrittenIsLoggedOnce) {
  // A plain file named `data` keeps the log's folder from being created.
  ASSERT_TRUE(write_file(folder / "data", "a file where the folder should be"));
  const test::LogCapture log;
  record(play(0, "Song"));
  record(play(1, "Song"));
  // One line for two plays: the first is remembered although it wasn't written, so the second
  // counts as its repeat and no further write is tried.
  EXPECT_THAT(log.lines(),
              ElementsAre(HasSubstr(
                  "[corvani_lib::history][WARN] Could not write to the listening log: ")));
  EXPECT_EQ(history->last(), play(0, "Song"));
}

}  // namespace
}  // namespace corvani::app
