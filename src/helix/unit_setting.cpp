/*
 * Reads one setting of a unit, an object stored under its key, and writes it as JSON. Only a
 * numeric "value" is required; the limits, the step and the text may be missing.
 */
#include "helix/unit_setting.h"

#include "helix/reply.h"

namespace corvani::helix {

Json to_json(const UnitSetting& setting) {
  return json_object({{"key", setting.key},
                      {"label", setting.label},
                      {"text", setting.text},
                      {"value", setting.value},
                      {"min", setting.min},
                      {"max", setting.max},
                      {"step", setting.step}});
}

std::optional<UnitSetting> read_unit_setting(std::string_view key, const Json& value) {
  if (!value.is_object()) {
    return std::nullopt;
  }
  const auto number = value_number(member(value, "value"));
  if (!number) {
    return std::nullopt;
  }
  const auto step = value_number(member(value, "step"));
  // A missing label falls back to the key. An empty optional is not greater than 0.0, so a missing
  // step ends as none just as zero or a negative one does.
  return UnitSetting{.key = std::string(key),
                     .label = value_text(member(value, "label")).value_or(std::string(key)),
                     .text = value_text(member(value, "text")),
                     .value = *number,
                     .min = value_number(member(value, "min")),
                     .max = value_number(member(value, "max")),
                     .step = step > 0.0 ? step : std::nullopt};
}

}  // namespace corvani::helix
