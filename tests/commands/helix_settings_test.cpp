/*
 * Checks how a Helix's settings are listed and changed. A change first reads the unit's whole
 * settings object, looks the key up in it, fits the number to that setting's bounds and posts the
 * object back. That order decides which failure the page sees: a unit of another family is refused
 * before any request, while an unknown key or an unusable number is refused after the read and
 * before the post. The tests check it through the requests that the simulated unit records.
 */
#include <gmock/gmock.h>

#include "base/json.h"
#include "commands/unit_fixture.h"
#include "helix/client/request_path.h"
#include "support/tasks.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using HelixSettings = UnitCommandsTest;

TEST_F(HelixSettings, ListsTheMembersThatAreSettingsInTheUnitsOrder) {
  connect();
  // The page gets the numbers as floating point, and null where a setting has no text or no step.
  EXPECT_EQ(
      answer_to(PageCall("helix_settings")),
      R"([{"key":"bass","label":"Bass","text":null,"value":0.0,"min":-6.0,"max":6.0,"step":1.0},)"
      R"({"key":"treble","label":"Treble","text":null,"value":1.0,"min":-6.0,"max":6.0,"step":1.0},)"
      R"({"key":"brightness","label":"Display brightness","text":"How bright the front panel is",)"
      R"("value":7.0,"min":0.0,"max":10.0,"step":1.0},)"
      R"json({"key":"standby","label":"Standby after (minutes)","text":null,"value":30.0,)json"
      R"("min":0.0,"max":120.0,"step":null}])");
  EXPECT_THAT(targets(), ElementsAre("/getGenericSettings"));
  EXPECT_FALSE(woken());
}

// One change of a setting: the bounds that the simulated unit is given, either of which may be
// absent, and the number that must be posted.
struct Change {
  std::optional<double> min;
  std::optional<double> max;
  // Kept as text so that it lands in the JSON arguments unaltered.
  std::string value;  // as the page sends it
  std::int64_t sent;
};

// The object that goes back is the one that came, but for the one value, now a whole number.
TEST_F(HelixSettings, SetsTheNearestWholeNumberWithinTheBoundsAndSendsTheRestAsItCame) {
  // Halves round away from zero, so without bounds 2.5 gives 3 and -2.5 gives -3. Bounds given the
  // wrong way round still work as a range: with 10 and 0, 20 becomes 10 and -5 becomes 0. Without
  // bounds, 1e300 stops at the largest 64-bit integer instead of overflowing.
  for (const auto& [min, max, value, sent] : std::vector<Change>{
           {0, 10, "7.5", 8},
           {0, 10, "-2.5", 0},
           {0, 10, "10.49", 10},
           {10, 0, "20", 10},
           {10, 0, "-5", 0},
           {std::nullopt, std::nullopt, "2.5", 3},
           {std::nullopt, std::nullopt, "-2.5", -3},
           {std::nullopt, std::nullopt, "1e300", std::numeric_limits<std::int64_t>::max()},
           {std::nullopt, std::nullopt, "-1e300", std::numeric_limits<std::int64_t>::min()},
       }) {
    connect();
    // "treble" comes second, which the unit sends as text.
    unit().change([&](sim::State& state) {
      state.settings[1].min = min;
      state.settings[1].max = max;
    });
    // Reads the settings directly, without the command, to have the unit's own text as the base
    // for the expected body.
    const auto came = run(helix::send_unit_request(std::nullopt, 6s, session().client(), address(),
                                                   "getGenericSettings", helix::kUnitReplyLimit,
                                                   helix::RetryPolicy::never));
    ASSERT_TRUE(came);
    // Drops the read above from the record, so that the two requests counted below are the
    // command's own.
    unit().clear_record();

    const std::string answer = answer_to(
        PageCall("helix_set_setting", fmt::format(R"({{"key": "treble", "value": {}}})", value)));
    auto expected = parse_json(*came).value();
    // Here the number stays an integer. The list below is compared with it as a double, which for
    // the largest 64-bit integer is one higher, 9223372036854775808.
    expected.as_object()["treble"].as_object()["value"] = sent;
    const auto requests = unit().requests();
    ASSERT_EQ(requests.size(), 2U) << value;
    EXPECT_EQ(requests[0].target, "/getGenericSettings");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].target, "/setGenericSettings");
    EXPECT_EQ(requests[1].body, write_json(expected)) << value;
    // The list shows the number that was sent.
    EXPECT_THAT(answer, testing::HasSubstr(fmt::format(
                            R"("key":"treble","label":"Treble","text":null,"value":{},)",
                            write_json(Json(static_cast<double>(sent))))))
        << value;
    EXPECT_FALSE(woken());
  }
}

TEST_F(HelixSettings, RefusesAKeyThatIsNoSettingOnceTheUnitHasAnswered) {
  connect();
  // Keys match exactly: neither the capital in "Bass" nor the space in " bass" is forgiven.
  for (const std::string key : {"volume", "model", "Bass", " bass"}) {
    EXPECT_EQ(
        answer_to(
            PageCall("helix_set_setting", write_json(json_object({{"key", key}, {"value", 1}})))),
        fmt::format(R"(failure:{{"code":"invalid","message":"This Helix has no \"{}\" setting."}})",
                    key));
  }
  // A number too large for a float reads as infinite. The key is looked at first.
  EXPECT_EQ(answer_to(PageCall("helix_set_setting", R"({"key": "volume", "value": 1e400})")),
            R"(failure:{"code":"invalid","message":"This Helix has no \"volume\" setting."})");
  // Infinity is refused and not drawn to the lower bound of -6, unlike a huge but finite number
  // such as -1e300.
  EXPECT_EQ(answer_to(PageCall("helix_set_setting", R"({"key": "bass", "value": -1e400})")),
            R"(failure:{"code":"invalid","message":"Bass must be a number."})");
  EXPECT_THAT(targets(), testing::Each("/getGenericSettings"));
  // Four keys and two infinite numbers make six reads, with no post among them.
  EXPECT_THAT(targets(), testing::SizeIs(6));
  EXPECT_EQ(unit().state().settings[0].value, 0);
}

TEST_F(HelixSettings, AReplyThatIsNoObjectIsUnreadable) {
  connect();
  // The fault has no times(), so it meets both commands. The change stops after its read and posts
  // nothing.
  unit().add_fault(sim::Fault::body("[]").only("getGenericSettings"));
  constexpr std::string_view kBadReply =
      R"(failure:{"code":"badReply","message":"The Vevidoz sent a reply Corvani couldn't read."})";
  EXPECT_EQ(answer_to(PageCall("helix_settings")), kBadReply);
  EXPECT_EQ(answer_to(PageCall("helix_set_setting", R"({"key": "bass", "value": 1})")), kBadReply);
  EXPECT_THAT(targets(), ElementsAre("/getGenericSettings", "/getGenericSettings"));
}

TEST_F(HelixSettings, TheHelixCommandsRefuseABSeriesUnitWithoutARequest) {
  connect({.family = sim::Family::b2});
  constexpr std::string_view kRefused =
      R"(failure:{"code":"invalid","message":"Corvani can't do that on this Vevidoz yet."})";
  // The snippet of 3 seconds would be invalid on a Helix too, so this answer shows that the family
  // is checked before the arguments' values. The two playback commands wake the session even when
  // refused.
  for (const auto& [command, arguments, wakes] :
       std::vector<std::tuple<std::string, std::string, bool>>{
           {"helix_settings", "{}", false},
           {"helix_set_setting", R"({"key": "bass", "value": 1})", false},
           {"helix_tracks", "{}", false},
           {"helix_play_track", R"({"index": 0})", true},
           {"helix_set_snippet", R"({"seconds": 3})", true},
       }) {
    EXPECT_EQ(answer_to(PageCall(command, arguments)), kRefused) << command;
    EXPECT_EQ(woken(), wakes) << command;
  }
  EXPECT_THAT(targets(), IsEmpty());
}

}  // namespace
}  // namespace corvani::test
