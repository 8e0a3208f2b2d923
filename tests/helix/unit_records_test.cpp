/*
 * Checks the readers for small records that a unit sends: card files, USB folders, CD titles,
 * settings, general information and key presses. Each test passes a reader JSON in the various
 * shapes it accepts or refuses and compares the record, or its absence, that comes back. Several
 * also write a record out again to fix the JSON form that Corvani itself produces.
 */
#include <gmock/gmock.h>

#include "helix/key_press.h"
#include "helix/track_titles.h"
#include "helix/unit_files.h"
#include "helix/unit_info.h"
#include "helix/unit_setting.h"

namespace corvani::helix {
namespace {

Json json(std::string_view text) { return parse_json(text).value(); }

TEST(CardFiles, FoldersAreOfTypeTwo) {
  using Cases = std::vector<std::pair<std::string_view, std::optional<FileEntry>>>;
  // The type may be the text "2", or 2 or 2.0; other types are files. A bare text or number is a
  // file of that name. Names are trimmed, and an element whose name is missing or blank gives no
  // entry.
  for (const auto& [element, entry] : Cases{
           {R"({"name":"Music","type":"2"})", FileEntry{"Music", FileEntryKind::folder}},
           {R"({"name":" a.flac ","type":1})", FileEntry{"a.flac", FileEntryKind::file}},
           {R"({"name":"b","type":2.0})", FileEntry{"b", FileEntryKind::folder}},
           {R"("song.flac")", FileEntry{"song.flac", FileEntryKind::file}},
           {"7", FileEntry{"7", FileEntryKind::file}},
           {R"({"type":2})", std::nullopt},
           {R"({"name":" "})", std::nullopt},
           {"null", std::nullopt},
       }) {
    EXPECT_EQ(read_file_entry(json(element)), entry) << element;
  }
  EXPECT_EQ(write_json(to_json(FileEntry{"Music", FileEntryKind::folder})),
            R"({"name":"Music","kind":"folder"})");
}

TEST(UsbFolders, NamesAreKeptAsSent) {
  using Cases = std::vector<std::pair<std::string_view, std::optional<FolderEntry>>>;
  // Spaces in names stay, unlike on the card. In a bare text, slashes at the end mark a folder and
  // are cut off, so "/" leaves no name and gives no entry. In an object the marks are strict:
  // `dir` must be the boolean true, and `type` the number 2 or the text "dir" in lower case.
  for (const auto& [element, entry] : Cases{
           {R"("Albums/")", FolderEntry{"Albums", true}},
           {R"("Albums//")", FolderEntry{"Albums", true}},
           {R"(" a.mp3")", FolderEntry{" a.mp3", false}},
           {R"("/")", std::nullopt},
           {R"("")", std::nullopt},
           {R"({"name":" x ","dir":true})", FolderEntry{" x ", true}},
           {R"({"name":"x","dir":"1"})", FolderEntry{"x", false}},
           {R"({"name":"x","type":2})", FolderEntry{"x", true}},
           {R"({"name":"x","type":"2"})", FolderEntry{"x", false}},
           {R"({"name":"x","type":"dir"})", FolderEntry{"x", true}},
           {R"({"name":"x","type":"DIR"})", FolderEntry{"x", false}},
           {R"({"name":""})", std::nullopt},
           {R"({"name":5})", std::nullopt},
           {"5", std::nullopt},
       }) {
    EXPECT_EQ(read_folder_entry(json(element)), entry) << element;
  }
  EXPECT_EQ(write_json(to_json(FolderEntry{"x", true})), R"({"name":"x","folder":true})");
}

TEST(CdTitles, EveryTrackHasATitle) {
  // Titles are numbered by place from 1, so the empty object in second place becomes Track 2 and
  // the null in sixth becomes Track 6. A blank name falls through to `Track`, and `title` is read
  // as well.
  EXPECT_THAT(read_track_titles(json(R"([{"name":"Intro"},{},"Outro",{"name":" ","Track":"T"},
                                          {"title":"X"},null])")
                                    .get_array()),
              testing::ElementsAre("Intro", "Track 2", "Outro", "T", "X", "Track 6"));
}

TEST(UnitSettings, ANumberWithItsBounds) {
  // With no label sent, the key serves as one. The step of 0 is dropped, since the expected
  // setting has none.
  EXPECT_EQ(
      read_unit_setting("bass", json(R"({"value":"3","min":-6,"max":6,"step":0,"text":"dB"})")),
      (UnitSetting{.key = "bass", .label = "bass", .text = "dB", .value = 3, .min = -6, .max = 6}));
  EXPECT_EQ(read_unit_setting("gap", json(R"({"label":"Gap","value":1.5,"step":"0.5"})"))->step,
            0.5);
  // Without a value there is no setting, whatever else was sent.
  EXPECT_EQ(read_unit_setting("gap", json(R"({"label":"Gap"})")), std::nullopt);
  EXPECT_EQ(read_unit_setting("gap", json("3")), std::nullopt);
  EXPECT_EQ(
      write_json(to_json(*read_unit_setting("g", json(R"({"value":931.5})")))),
      R"({"key":"g","label":"g","text":null,"value":931.5,"min":null,"max":null,"step":null})");
}

TEST(UnitInformation, SizesAndCountsReadLeniently) {
  const auto info = parse_unit_info(json(
      R"({"version":" 4.2 ","ip":"10.0.0.5","tracks":"1200","albums":99.5,"capacity":"931.5 GB",
          "used":"12 GB","wavs":"0","flacs":300,"aacs":"many","usbArties":"7","USBTracks":-1,
          "usbTracks":5,"last":true})"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->version, "4.2");
  EXPECT_EQ(info->tracks, 1200U);
  // 99.5 is rounded up to a whole count.
  EXPECT_EQ(info->albums, 100U);
  EXPECT_EQ(info->artists, std::nullopt);
  // The number is read from the front of "931.5 GB".
  EXPECT_EQ(info->capacity_gb, 931.5);
  EXPECT_EQ(info->used_gb, 12);
  // A count of 0 is kept, but aacs, whose text isn't a number, is left out.
  EXPECT_THAT(info->formats,
              testing::ElementsAre(std::pair<std::string, std::uint64_t>{"WAV", 0},
                                   std::pair<std::string, std::uint64_t>{"FLAC", 300}));
  EXPECT_EQ(info->usb_artists, 7U);
  // The unusable -1 under USBTracks decides this; the 5 under usbTracks isn't taken in its place.
  EXPECT_EQ(info->usb_tracks, std::nullopt);
  // `ip` is gone from the raw object. Boost.JSON's erase fills the gap with the last member, which
  // is why `last` now stands second.
  EXPECT_EQ(write_json(info->raw),
            R"({"version":" 4.2 ","last":true,"tracks":"1200","albums":99.5,"capacity":"931.5 GB",)"
            R"("used":"12 GB","wavs":"0","flacs":300,"aacs":"many","usbArties":"7","USBTracks":-1,)"
            R"("usbTracks":5})");
  // A version must be text, so the number 5 is not converted.
  EXPECT_EQ(parse_unit_info(json(R"({"version":5,"tracks":1e30})"))->version, std::nullopt);
  // A count too large for 64 bits stops at the largest value.
  EXPECT_EQ(parse_unit_info(json(R"({"tracks":1e30})"))->tracks, UINT64_MAX);
  EXPECT_EQ(parse_unit_info(json("[]")), std::nullopt);
}

TEST(UnitInformation, JsonWritesFormatsAsPairs) {
  // Formats are a list of pairs, not an object, so their order is part of the JSON.
  const UnitInfo info{.formats = {{"FLAC", 300}}, .capacity_gb = 931.5, .raw = JsonObject()};
  EXPECT_EQ(
      write_json(to_json(info)),
      R"({"version":null,"tracks":null,"albums":null,"artists":null,"formats":[["FLAC",300]],)"
      R"("capacityGb":931.5,"usedGb":null,"usbTracks":null,"usbAlbums":null,"usbArtists":null,)"
      R"("raw":{}})");
}

TEST(KeyPress, OnlyTheFourKeysRead) {
  EXPECT_EQ(key_press_from_json(Json("eject")), KeyPress::eject);
  EXPECT_EQ(write_json(to_json(KeyPress::back)), R"("back")");
  // The match is exact: another word, a capital letter and a number are each refused, with an
  // error that lists the keys that would do.
  for (const Json& refused : {Json("stop"), Json("Play"), Json(1)}) {
    const auto key = key_press_from_json(refused);
    ASSERT_FALSE(key);
    EXPECT_THAT(key.error(), testing::HasSubstr("`play`, `next`, `back`, `eject`"));
  }
  // The error also quotes the word that was refused.
  EXPECT_THAT(key_press_from_json(Json("stop")).error(), testing::HasSubstr("`stop`"));
}

}  // namespace
}  // namespace corvani::helix
