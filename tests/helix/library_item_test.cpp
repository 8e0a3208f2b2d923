#include "helix/library_item.h"

#include <gmock/gmock.h>

namespace corvani::helix {
namespace {

Json json(std::string_view text) { return parse_json(text).value(); }

TEST(LibraryItem, KindFollowsTheMillionRange) {
  using Cases = std::vector<std::pair<std::uint64_t, ItemKind>>;
  for (const auto& [id, kind] : Cases{
           {0, ItemKind::other},
           {999'999, ItemKind::other},
           {1'000'000, ItemKind::album},
           {1'999'999, ItemKind::album},
           {2'000'000, ItemKind::track},
           {3'000'000, ItemKind::artist},
           {4'999'999, ItemKind::playlist},
           {5'000'000, ItemKind::other},
           {6'000'000, ItemKind::preset},
           {7'000'000, ItemKind::other},
           {12'000'000, ItemKind::cd_track},
           {13'000'000, ItemKind::other},
           {UINT64_MAX, ItemKind::other},
       }) {
    EXPECT_EQ(item_kind_of_id(id), kind) << id;
  }
}

TEST(LibraryItem, IdIsAWholeNumberOrDecimalText) {
  EXPECT_EQ(read_library_item(json(R"({"id":" 2000000 ","track":"Song"})"))->kind, ItemKind::track);
  EXPECT_EQ(read_library_item(json(R"({"id":"+1000001","album":"A"})"))->id, 1'000'001U);
  for (const auto* element :
       {R"({"id":"-5","name":"x"})", R"({"id":"2e6","name":"x"})", R"({"id":2000000.0,"name":"x"})",
        R"({"id":-1,"name":"x"})", R"({"id":"2 000","name":"x"})", R"({"name":"x"})", R"("x")"}) {
    EXPECT_EQ(read_library_item(json(element)), std::nullopt) << element;
  }
}

TEST(LibraryItem, NameComesFromTheKindsOwnKeyFirst) {
  EXPECT_EQ(
      read_library_item(json(
          R"({"id":2000001,"track":"  ","title":"Song","artist":"Song","album":" LP ",
                    "length":"12"})")),
      (LibraryItem{
          .id = 2'000'001, .kind = ItemKind::track, .name = "Song", .album = "LP", .count = 12}));
  EXPECT_EQ(read_library_item(json(R"({"id":1000000,"artist":"Abba","album":"Gold"})"))->name,
            "Gold");
  EXPECT_EQ(read_library_item(json(R"({"id":12000000,"track":"Intro","name":"CD"})"))->name,
            "Intro");
  EXPECT_EQ(read_library_item(json(R"({"id":4000000,"album":"x","name":"Mix"})"))->name, "Mix");
  EXPECT_EQ(read_library_item(json(R"({"id":9,"artist":"Only &amp; me"})"))->name, "Only &amp; me");
  EXPECT_EQ(read_library_item(json(R"({"id":9,"name":5,"title":""})")), std::nullopt);
}

TEST(LibraryItem, ListIsTheReplyOrItsFirstListMember) {
  const auto items = parse_library_items(
      json(R"({"ok":true,"albums":[{"id":1000000,"album":"A"},{"id":"x"},7],"more":[1]})"));
  ASSERT_TRUE(items);
  EXPECT_THAT(*items, testing::ElementsAre(testing::Field(&LibraryItem::name, "A")));
  EXPECT_THAT(parse_library_items(json(R"({"empty":[],"more":[{"id":1,"name":"x"}]})")),
              testing::Optional(testing::IsEmpty()));
  EXPECT_EQ(parse_library_items(json(R"([{"id":1,"name":"x"}])"))->size(), 1U);
  EXPECT_EQ(parse_library_items(json(R"({"a":1})")), std::nullopt);
  EXPECT_EQ(parse_library_items(json(R"("a")")), std::nullopt);
}

TEST(LibraryItem, PresetsAreNumberedByTheirPlace) {
  const auto presets = parse_presets(json(
      R"(["Radio 1",{"name":"Jazz","id":1000000},{"id":6000009,"station":" Talk "},{"id":3},
          null])"));
  ASSERT_TRUE(presets);
  const std::vector<std::pair<std::uint64_t, std::string>> expected{{6'000'000, "Radio 1"},
                                                                    {6'000'001, "Jazz"},
                                                                    {6'000'009, "Talk"},
                                                                    {6'000'003, ""},
                                                                    {6'000'004, ""}};
  ASSERT_EQ(presets->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*presets)[i],
              (LibraryItem{
                  .id = expected[i].first, .kind = ItemKind::preset, .name = expected[i].second}));
  }
}

TEST(LibraryItem, JsonListsItsKeysInOrder) {
  EXPECT_EQ(
      write_json(to_json(LibraryItem{
          .id = 12'000'001, .kind = ItemKind::cd_track, .name = "Intro", .artist = "A"})),
      R"({"id":12000001,"kind":"cdTrack","name":"Intro","artist":"A","album":null,"count":null})");
}

}  // namespace
}  // namespace corvani::helix
