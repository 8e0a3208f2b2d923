#include "helix/radio_entry.h"

#include <string_view>

#include "base/text.h"
#include "helix/reply.h"

namespace corvani::helix {
namespace {

constexpr std::string_view kUnnamedStation = "Unnamed station";

RadioEntryKind kind_of(const Json& element) {
  if (!element.is_object()) {
    return RadioEntryKind::station;
  }
  if (const auto type = if_string(member(element, "type"))) {
    return equals_ignoring_ascii_case(*type, "dir") ? RadioEntryKind::folder
                                                    : RadioEntryKind::station;
  }
  if (const Json* flag = member(element, "flag")) {
    return value_flag(flag) ? RadioEntryKind::station : RadioEntryKind::folder;
  }
  return RadioEntryKind::station;
}

std::string name_of(const Json& element) {
  auto name = value_text_decoded(member(element, "name"));
  if (!name) {
    name = value_text_decoded(&element);
  }
  return name ? *std::move(name) : std::string(kUnnamedStation);
}

}  // namespace

Json to_json(RadioEntryKind kind) {
  return boost::json::string(kind == RadioEntryKind::folder ? "folder" : "station");
}

Json to_json(const RadioEntry& entry) {
  return json_object(
      {{"name", entry.name}, {"desc", entry.desc}, {"logo", entry.logo}, {"kind", entry.kind}});
}

RadioEntry read_radio_entry(const Json& element) {
  return RadioEntry{.name = name_of(element),
                    .desc = value_text_decoded(member(element, "desc")),
                    .logo = value_http_url(member(element, "logo")),
                    .kind = kind_of(element)};
}

RadioEntry read_station_entry(const Json& element) {
  return RadioEntry{.name = name_of(element),
                    .desc = std::nullopt,
                    .logo = value_http_url(member(element, "logo")),
                    .kind = RadioEntryKind::station};
}

}  // namespace corvani::helix
