/*
 * Checks how the rooms in a unit's raw JSON become zones, and how a chosen room number is resolved
 * against them. Rooms are numbered from 1 by their place in "sonos", and 0 stands for the unit's
 * own speakers.
 */
#include "helix/zones.h"

#include <gmock/gmock.h>

namespace corvani::helix {
namespace {

Json json(std::string_view text) { return parse_json(text).value(); }

UnitStatus with_raw(std::string_view raw) {
  return UnitStatus{.family = DeviceFamily::b_series, .raw = json(raw)};
}

TEST(Zones, ActiveRoomsOnceEachInTheOrderTheyCome) {
  // Kitchen is off at 1 but on at 4, so it keeps its first place in the order and takes number 4.
  // The 5 is no name, yet it still uses up number 2. Hall is on at 3 and 6 and takes the first;
  // the text "0" does not switch it off.
  EXPECT_THAT(parse_zones(json(
                  R"({"sonos":["Kitchen",5,"Hall","Kitchen","Den","Hall"],
                      "sonosActive":[0,true,"0",1,false,true]})")),
              testing::ElementsAre(ZoneEntry{"Kitchen", 4}, ZoneEntry{"Hall", 3}));
  EXPECT_THAT(parse_zones(json(R"({"sonos":["A","A"],"sonosActive":[1,1]})")),
              testing::ElementsAre(ZoneEntry{"A", 1}));
  // Only false and the integer 0 switch a room off here: 0.0 leaves B active.
  EXPECT_THAT(parse_zones(json(R"({"sonos":[" A ","B"],"sonosActive":[false,0.0]})")),
              testing::ElementsAre(ZoneEntry{"B", 2}));
}

TEST(Zones, FlagsOfTheWrongLengthLeaveEveryRoomActive) {
  EXPECT_THAT(parse_zones(json(R"({"sonos":["A","B"],"sonosActive":[0]})")),
              testing::ElementsAre(ZoneEntry{"A", 1}, ZoneEntry{"B", 2}));
  EXPECT_THAT(parse_zones(json(R"({"sonos":["A"],"sonosActive":"0"})")),
              testing::ElementsAre(ZoneEntry{"A", 1}));
  EXPECT_THAT(parse_zones(json(R"({"sonos":"A"})")), testing::IsEmpty());
  EXPECT_THAT(parse_zones(json("[]")), testing::IsEmpty());
}

TEST(Zones, TheChosenRoomStaysWhileItIsActive) {
  const auto applied =
      apply_zones(with_raw(R"({"sonos":["Kitchen","Hall"],"sonosActive":[1,1]})"), 2);
  EXPECT_EQ(applied.status.zone, "Hall");
  EXPECT_THAT(applied.status.zones, testing::ElementsAre(kOwnSpeakers, "Kitchen", "Hall"));
  EXPECT_EQ(applied.zone_index, 2U);
}

TEST(Zones, ARoomNoLongerThereFallsBackToTheUnitsOwnSpeakers) {
  // In turn: the room is switched off, the number is past the end, the entry is not a name, there
  // are no rooms, and 0 is chosen outright.
  for (const auto& [raw, chosen] : std::vector<std::pair<std::string_view, std::uint32_t>>{
           {R"({"sonos":["Kitchen","Hall"],"sonosActive":[1,0]})", 2},
           {R"({"sonos":["Kitchen"]})", 2},
           {R"({"sonos":["Kitchen",7]})", 2},
           {R"({})", 1},
           {R"({"sonos":["Kitchen"]})", 0},
       }) {
    const auto applied = apply_zones(with_raw(raw), chosen);
    EXPECT_EQ(applied.status.zone, kOwnSpeakers) << raw;
    EXPECT_EQ(applied.zone_index, 0U) << raw;
  }
}

TEST(Zones, ARoomListedTwiceIsPlayedByItsActiveNumber) {
  const auto applied = apply_zones(with_raw(R"({"sonos":["A","A"],"sonosActive":[0,1]})"), 1);
  EXPECT_EQ(applied.status.zone, "A");
  // The index is the room's number in "sonos", not its place among the zones: 1 is switched off,
  // so the same name is played as 2.
  EXPECT_EQ(applied.zone_index, 2U);
}

TEST(Zones, ManyRoomsAreReadWhole) {
  constexpr std::size_t kRooms = 100000;
  JsonArray names;
  for (std::size_t i = 0; i < kRooms; ++i) {
    // Names repeat after 50000, so the second half adds no zones.
    names.emplace_back(fmt::format("Room {}", i % (kRooms / 2)));
  }
  Json status_value = JsonObject{{"sonos", std::move(names)}};
  EXPECT_EQ(parse_zones(status_value).size(), kRooms / 2);
}

}  // namespace
}  // namespace corvani::helix
