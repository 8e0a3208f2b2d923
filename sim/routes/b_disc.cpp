// The CD in a B-series unit's drive: its own lookup, its disc id and ripping it.
#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>

#include "sim/routes/b_series.h"

namespace corvani::sim {
namespace {

// Answers four disc commands from the shared state.disc. The lookup and the disc id are read from
// it and come back empty when no disc is loaded. The two ripping commands build a Rip, one from
// names sent in the request and one from a stored match, and pass it to start(), which decides
// whether it may begin. A request they cannot read is refused before that, leaving the state as it
// was.
constexpr std::string_view kRipField = "name=\"rip\"";

// The matches come as objects, with the art only where the lookup found one.
Reply cddb(State& state, const Call&) {
  boost::json::array matches;
  if (state.disc.loaded) {
    for (const auto& match : state.disc.matches) {
      boost::json::array tracks;
      for (const auto& title : match.tracks) {
        tracks.emplace_back(title);
      }
      boost::json::object written{
          {"artist", match.artist}, {"album", match.album}, {"tracks", std::move(tracks)}};
      if (!match.art.empty()) {
        written["art"] = match.art;
      }
      matches.emplace_back(std::move(written));
    }
  }
  return json_reply(matches);
}

Reply disc_id(State& state, const Call&) {
  return json_reply(boost::json::value(state.disc.loaded ? state.disc.id : ""));
}

// Refuses with 409 when no disc is loaded or a rip is already set, which then stays in place.
Reply start(State& state, Rip rip) {
  if (!state.disc.loaded || state.disc.rip) {
    return error_page(409);
  }
  state.disc.rip = std::move(rip);
  return acted();
}

std::vector<std::string> texts_of(const boost::json::value* list) {
  std::vector<std::string> texts;
  if (list && list->is_array()) {
    for (const auto& element : list->as_array()) {
      // A non-string becomes an empty title instead of being skipped, so later titles keep their
      // place: ["A", 5, "C"] gives "A", "", "C".
      texts.emplace_back(element.is_string() ? std::string(element.as_string()) : "");
    }
  }
  return texts;
}

std::string text_of(const boost::json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value && value->is_string() ? std::string(value->as_string()) : "";
}

// The names come as one form field "rip" holding a JSON document.
Reply new_rip(State& state, const Call& call) {
  const auto field = call.body.find(kRipField);
  // A search from npos finds nothing, so a missing field is caught by the check below as well.
  const auto start_of = call.body.find("\r\n\r\n", field);
  const auto end = call.body.rfind("\r\n--");
  if (call.method != "POST" || field == std::string_view::npos ||
      start_of == std::string_view::npos || end == std::string_view::npos || end < start_of) {
    return error_page(400);
  }
  boost::system::error_code error;
  // The four bytes of the blank line are skipped: with start_of at 60 and end at 100, the JSON is
  // the 36 bytes from 64.
  const auto document =
      boost::json::parse(call.body.substr(start_of + 4, end - start_of - 4), error);
  if (error || !document.is_object()) {
    return error_page(400);
  }
  const auto& names = document.as_object();
  return start(state, {.artist = text_of(names, "artist"),
                       .album = text_of(names, "album"),
                       .art = text_of(names, "art"),
                       .titles = texts_of(names.if_contains("tracks"))});
}

Reply rip_match(State& state, const Call& call) {
  const auto index = call.query.number("index");
  // The index counts from 0 in the order that cddb lists the matches: with two of them, 1 is the
  // last one taken.
  if (!index || *index < 0 || static_cast<std::size_t>(*index) >= state.disc.matches.size()) {
    return not_found();
  }
  const auto& match = state.disc.matches[static_cast<std::size_t>(*index)];
  return start(
      state,
      {.artist = match.artist, .album = match.album, .art = match.art, .titles = match.tracks});
}

}  // namespace

void add_b_disc(Router& router) {
  router.add_command("getCDDB", cddb);
  router.add_command("getDiscid", disc_id);
  router.add_command("newRip", new_rip);
  router.add_command("rip", rip_match);
}

}  // namespace corvani::sim
