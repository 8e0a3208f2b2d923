// Internet radio on a Helix unit: browsing the directory, searching it, and the favourites.
#include <optional>

#include <boost/json/parse.hpp>

#include "sim/routes/radio_json.h"
#include "sim/routes/router.h"

namespace corvani::sim {
namespace {

// The folder shown follows from the path in radio.opened, so handlers change that path first and
// call this afterwards.
Reply listing(const State& state) {
  return json_reply(radio_listing(state.radio.listing().entries));
}

// Replaces the whole playback: the queue and place of earlier tracks go, and only the volume is
// carried over.
void play(State& state, const Station& station) {
  state.own = {
      .source = Source::radio, .playing = true, .volume = state.own.volume, .station = station};
}

// Turns a request's number into an index that is certain to be below the given size. A missing,
// negative or too large number gives none, and with an empty list every number does.
std::optional<std::size_t> place_of(const Call& call, std::string_view key, std::size_t size) {
  const auto place = call.query.number(key);
  if (!place || *place < 0 || static_cast<std::size_t>(*place) >= size) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(*place);
}

Reply top(State& state, const Call&) {
  // An empty path stands for the top of the directory.
  state.radio.opened.clear();
  return listing(state);
}

// A folder answers its listing; a station starts playing, and the unit answers that it found no
// listing.
Reply item(State& state, const Call& call) {
  const auto& entries = state.radio.listing().entries;
  const auto place = place_of(call, "index", entries.size());
  if (!place) {
    return not_found();
  }
  if (!entries[*place].folder) {
    // Playing leaves the opened path as it was, so the next index still refers to the same folder.
    play(state, station_of(entries[*place]));
    return not_found();
  }
  // The path holds indexes, each counted within the folder opened before it. The listing is read
  // anew after the push, since the entries above belong to the parent folder.
  state.radio.opened.push_back(*place);
  return listing(state);
}

Reply back(State& state, const Call&) {
  // At the top there is nothing to close, and the reply is the top listing again.
  if (!state.radio.opened.empty()) {
    state.radio.opened.pop_back();
  }
  return listing(state);
}

// The search text comes as a JSON string in the body.
Reply search(State& state, const Call& call) {
  boost::system::error_code error;
  // With an error code passed in, malformed text is reported through it instead of being thrown,
  // and ends in a 400.
  const auto text = boost::json::parse(call.body, error);
  if (error || !text.is_string()) {
    return error_page(400);
  }
  // The results are kept because later requests name a station by its index in them. Each
  // successful search replaces them, so indexes from an earlier search no longer apply.
  state.radio.search_results = state.radio.search(std::string(text.as_string()));
  return json_reply(radio_listing(state.radio.search_results));
}

// Builds a handler that looks up a search result and hands it to the given action, so playing and
// adding share one range check. It takes a plain function pointer, so the lambdas passed to it
// must capture nothing.
Route on_result(void (*act)(State&, const RadioEntry&)) {
  return [act](State& state, const Call& call) {
    const auto place = place_of(call, "station", state.radio.search_results.size());
    if (!place) {
      return not_found();
    }
    act(state, state.radio.search_results[*place]);
    return text_reply("OK");
  };
}

Reply add_browsed(State& state, const Call& call) {
  const auto& entries = state.radio.listing().entries;
  const auto place = place_of(call, "station", entries.size());
  // A folder can be browsed but not kept, so it is refused like an index out of range.
  if (!place || entries[*place].folder) {
    return not_found();
  }
  // Adding the same station twice gives it two places in the list.
  state.favourites.push_back(station_of(entries[*place]));
  return text_reply("OK");
}

Reply play_favourite(State& state, const Call& call) {
  const auto place = place_of(call, "station", state.favourites.size());
  if (!place) {
    return not_found();
  }
  play(state, state.favourites[*place]);
  return text_reply("OK");
}

Reply delete_favourite(State& state, const Call& call) {
  const auto place = place_of(call, "station", state.favourites.size());
  if (!place) {
    return not_found();
  }
  // Later favourites move down by one: after deleting place 1, the station that was at 2 answers
  // to 1. A client must read the list again before it names another.
  state.favourites.erase(state.favourites.begin() + static_cast<std::ptrdiff_t>(*place));
  return text_reply("OK");
}

}  // namespace

void add_helix_radio(Router& router) {
  router.add_path("/vTunerTop", top);
  router.add_path("/vTunerItem", item);
  router.add_path("/vTunerBack", back);
  router.add_path("/vTunerSearch", search);
  router.add_path("/playResult", on_result([](State& state, const RadioEntry& entry) {
                    play(state, station_of(entry));
                  }));
  router.add_path("/addSearchResult", on_result([](State& state, const RadioEntry& entry) {
                    state.favourites.push_back(station_of(entry));
                  }));
  router.add_path("/addBrowseResult", add_browsed);
  router.add_path("/playFavourite", play_favourite);
  router.add_path("/deleteFavourite", delete_favourite);
}

}  // namespace corvani::sim
