/*
 * Reads a Helix unit's settings and changes one of them. A change is a read, an edit and a write
 * of the whole settings object: it is fetched, the one value is checked, clamped and rounded, and
 * the object is sent back. The list that the page gets is a view of that object, holding just the
 * members that read_unit_setting accepts.
 */
#include "commands/helix_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/try.h"
#include "helix/client/family.h"
#include "helix/client/request_path.h"
#include "helix/client/senders.h"

namespace corvani::commands {
namespace {

// lowest() and not min(), which for a double is the smallest positive number and would shut out
// zero and everything below it.
constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kHighest = std::numeric_limits<double>::max();
// 2^63, the first double past the largest 64-bit integer.
constexpr double kPastInt64 = 9223372036854775808.0;

// Rounded half away from zero, and held within a signed 64-bit integer.
std::int64_t nearest_integer(double value) {
  // 2.5 becomes 3 and -2.5 becomes -3.
  const double rounded = std::round(value);
  // Casting a double outside the integer's range is undefined, so both ends are caught first. 2^63
  // itself doesn't fit, hence >= here; -2^63 does, hence the plain < below.
  if (rounded >= kPastInt64) {
    return std::numeric_limits<std::int64_t>::max();
  }
  if (rounded < -kPastInt64) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

std::vector<helix::UnitSetting> settings_list(const JsonObject& settings) {
  std::vector<helix::UnitSetting> list;
  for (const auto& member : settings) {
    // Members that can't be read as a setting are left out of the list but stay in the object, so
    // a later write still returns them to the unit.
    if (auto setting = helix::read_unit_setting(member.key(), member.value())) {
      list.push_back(*std::move(setting));
    }
  }
  return list;
}

std::optional<helix::UnitSetting> find_setting(const std::vector<helix::UnitSetting>& settings,
                                               std::string_view key) {
  const auto found = std::ranges::find(settings, key, &helix::UnitSetting::key);
  // Gives a copy, so the result outlives the list searched; helix_set_setting passes a temporary
  // one.
  return found == settings.end() ? std::nullopt : std::optional(*found);
}

Task<helix::UnitResult<std::vector<helix::UnitSetting>>> helix_settings(Unit unit) {
  CO_TRY(helix::require_helix(unit.client(), unit.address));
  CO_TRY_ASSIGN(const auto settings,
                co_await helix::fetch_generic_settings(unit.client(), unit.address));
  co_return settings_list(settings);
}

Task<helix::UnitResult<std::vector<helix::UnitSetting>>> helix_set_setting(Unit unit,
                                                                           std::string key,
                                                                           double value) {
  CO_TRY(helix::require_helix(unit.client(), unit.address));
  CO_TRY_ASSIGN(auto settings, co_await helix::fetch_generic_settings(unit.client(), unit.address));
  const auto setting = find_setting(settings_list(settings), key);
  if (!setting) {
    co_return helix::invalid("This Helix has no \"{}\" setting.", key);
  }
  // Must come before the clamp: NaN would pass through it unchanged and reach the integer cast.
  if (!std::isfinite(value)) {
    co_return helix::invalid("{} must be a number.", setting->label);
  }
  // A unit may give its bounds the wrong way round; the number still lands between them.
  const double lower = setting->min.value_or(kLowest);
  const double upper = setting->max.value_or(kHighest);
  // With a minimum of 10 and a maximum of 0, a value of 12 is held between 0 and 10 and becomes
  // 10.
  const double clamped = std::clamp(value, std::min(lower, upper), std::max(lower, upper));

  // The unit takes the whole object back; all but this one value goes as it came.
  settings[key].as_object()["value"] = nearest_integer(clamped);
  CO_TRY(co_await helix::send_unit_request(
      write_json(settings), helix::kUnitTimeout, unit.client(), unit.address, "setGenericSettings",
      helix::kUnitReplyLimit, helix::RetryPolicy::on_no_answer));
  // Built from the object as edited here, not from a second fetch.
  co_return settings_list(settings);
}

}  // namespace corvani::commands
