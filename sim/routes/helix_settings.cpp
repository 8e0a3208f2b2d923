// A Helix unit's adjustable settings, read as one object and written back whole.
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <fmt/format.h>

#include "sim/routes/router.h"

namespace corvani::sim {
namespace {

// Some values come as text; one member is no setting at all.
Reply get_settings(State& state, const Call&) {
  boost::json::object settings;
  for (std::size_t place = 0; place < state.settings.size(); ++place) {
    // The place in the list decides how the value is written below: as a number at even places, as
    // text at odd ones.
    const auto& setting = state.settings[place];
    boost::json::object written{{"label", setting.label}};
    if (!setting.text.empty()) {
      written["text"] = setting.text;
    }
    written["value"] = place % 2 == 0 ? boost::json::value(setting.value)
                                      : boost::json::value(fmt::format("{}", setting.value));
    // Missing limits are left out, whereas a missing step is sent as 0.
    if (setting.min) {
      written["min"] = *setting.min;
    }
    if (setting.max) {
      written["max"] = *setting.max;
    }
    written["step"] = setting.step.value_or(0);
    settings[setting.key] = std::move(written);
  }
  // A plain string among objects. It is set last, so it would replace a setting stored under the
  // same key.
  settings["model"] = "H-200";
  return json_reply(settings);
}

// Accepts both forms that get_settings writes, so its output can be sent back unchanged.
std::optional<double> number_of(const boost::json::value& value) {
  if (value.is_number()) {
    return value.to_number<double>();
  }
  if (value.is_string()) {
    try {
      // Reads the leading number and ignores what follows, so "2.5 dB" gives 2.5. Text without a
      // number, or with one out of range, throws and ends up as none.
      return std::stod(std::string(value.as_string()));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

Reply set_settings(State& state, const Call& call) {
  boost::system::error_code error;
  const auto sent = boost::json::parse(call.body, error);
  if (error || !sent.is_object()) {
    return error_page(400);
  }
  // Walks the unit's own settings rather than the members sent, so unknown keys such as "model"
  // are passed over and settings left out keep their values.
  for (auto& setting : state.settings) {
    const auto* member = sent.as_object().if_contains(setting.key);
    if (member && member->is_object()) {
      if (const auto* value = member->as_object().if_contains("value")) {
        // An unreadable value keeps the old one, and the request still answers OK.
        setting.value = number_of(*value).value_or(setting.value);
      }
    }
  }
  return text_reply("OK");
}

}  // namespace

void add_helix_settings(Router& router) {
  router.add_path("/getGenericSettings", get_settings);
  router.add_path("/setGenericSettings", set_settings);
}

}  // namespace corvani::sim
