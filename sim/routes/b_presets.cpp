// A B-series unit's numbered presets, each holding a station.
#include <boost/json/array.hpp>

#include "sim/routes/b_series.h"

namespace corvani::sim {
namespace {

// An id carries its source in its range: 5'100'003 is entry 3 of the open listing, and 5'200'003
// is entry 3 of the last search. The two ranges must not overlap, as set_preset tells them apart
// by their bounds alone.
constexpr std::uint64_t kListedStations = 5'100'000;
constexpr std::uint64_t kFoundStations = 5'200'000;
constexpr std::size_t kPresetSlots = 20;

// An empty slot is an empty name; some named slots are bare names.
Reply get_presets(State& state, const Call&) {
  boost::json::array presets;
  for (std::size_t slot = 0; slot < state.presets.size(); ++slot) {
    const auto& station = state.presets[slot];
    // Odd slots come as plain text even when they hold a station, so their id and logo are not
    // sent. A named slot 4 comes as an object with the id kPresetIds + 4.
    if (station.name.empty() || slot % 2 == 1) {
      presets.emplace_back(station.name);
    } else {
      presets.emplace_back(boost::json::object{
          {"id", kPresetIds + slot}, {"name", station.name}, {"logo", station.logo}});
    }
  }
  return json_reply(boost::json::object{{"presets", std::move(presets)}});
}

// The station comes from the listing being browsed, or from the last search.
Reply set_preset(State& state, const Call& call) {
  const auto id = call.query.number("id");
  const auto slot = call.query.number("preset");
  // Slots run from 0 to 19. The upper bound also limits how far the resize below can grow the
  // list.
  if (!id || !slot || *id < 0 || *slot < 0 || static_cast<std::size_t>(*slot) >= kPresetSlots) {
    return not_found();
  }
  const auto source = static_cast<std::uint64_t>(*id);
  const RadioEntry* entry = nullptr;
  const auto& listing = state.radio.listing().entries;
  const auto& found = state.radio.search_results;
  // The lower bound is tested before the subtraction, because the values are unsigned and a
  // smaller id would wrap around to a huge index.
  if (source >= kFoundStations && source - kFoundStations < found.size()) {
    entry = &found[source - kFoundStations];
  } else if (source >= kListedStations && source < kFoundStations &&
             source - kListedStations < listing.size()) {
    entry = &listing[source - kListedStations];
  }
  // The entry is still null when the id lies outside both ranges or past the end of its list. A
  // folder is refused because it is no station.
  if (!entry || entry->folder) {
    return not_found();
  }
  // The list grows only as far as the slot asked for: with two presets stored, slot 5 makes it six
  // long, and slots 2 to 4 are default stations. The entry points into the radio's lists, so the
  // resize does not disturb it.
  if (state.presets.size() <= static_cast<std::size_t>(*slot)) {
    state.presets.resize(static_cast<std::size_t>(*slot) + 1);
  }
  state.presets[static_cast<std::size_t>(*slot)] = station_of(*entry);
  return acted();
}

}  // namespace

void add_b_presets(Router& router) {
  router.add_command("getPresets", get_presets);
  router.add_command("setPresetFromID", set_preset);
}

}  // namespace corvani::sim
