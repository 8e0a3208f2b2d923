// Internet radio on a B-series unit. It keeps the listing being browsed, as a Helix unit does, but
// says nothing of where it stands.
#include <optional>

#include "sim/routes/b_series.h"
#include "sim/routes/radio_json.h"

namespace corvani::sim {
namespace {

Reply listing(const State& state) {
  return json_reply(radio_listing(state.radio.listing().entries));
}

std::optional<std::size_t> place_of(const Call& call, std::size_t size) {
  const auto place = call.query.number("index");
  if (!place || *place < 0 || static_cast<std::size_t>(*place) >= size) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(*place);
}

Reply top(State& state, const Call&) {
  state.radio.opened.clear();
  return listing(state);
}

// A folder answers its listing; a station plays where the request says, with no listing.
Reply link(State& state, const Call& call) {
  auto* speakers = speakers_of(state, call.query);
  const auto& entries = state.radio.listing().entries;
  const auto place = place_of(call, entries.size());
  if (!speakers || !place) {
    return not_found();
  }
  if (!entries[*place].folder) {
    play_station(*speakers, station_of(entries[*place]));
    return acted();
  }
  state.radio.opened.push_back(*place);
  return listing(state);
}

Reply back(State& state, const Call&) {
  if (!state.radio.opened.empty()) {
    state.radio.opened.pop_back();
  }
  return listing(state);
}

Reply search(State& state, const Call& call) {
  state.radio.search_results = state.radio.search(call.query.value("string").value_or(""));
  return json_reply(radio_listing(state.radio.search_results));
}

Reply play_found(State& state, const Call& call) {
  auto* speakers = speakers_of(state, call.query);
  const auto place = place_of(call, state.radio.search_results.size());
  if (!speakers || !place) {
    return not_found();
  }
  play_station(*speakers, station_of(state.radio.search_results[*place]));
  return acted();
}

}  // namespace

void add_b_radio(Router& router) {
  router.add_command("vTunerTop", top);
  router.add_command("vTunerLink", link);
  router.add_command("vTunerBack", back);
  router.add_command("vTunerSearch", search);
  router.add_command("vTunerPlaySearchItem", play_found);
}

}  // namespace corvani::sim
