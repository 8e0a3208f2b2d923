#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json/object.hpp>

#include "sim/routes/query.h"
#include "sim/routes/reply.h"
#include "sim/state/state.h"

namespace corvani::sim {

// One request as a route sees it.
struct Call {
  std::string_view method;
  std::string_view path;  // the target up to its "?", as sent
  Query query;
  std::string_view body;
  std::uint16_t port = 0;  // the unit's, as the request reached it
  std::string_view cgi;    // a B-series unit's endpoint name
};

// The unit's own address as it writes it into the addresses that it gives out: "10.0.0.5", or
// "10.0.0.5:8080" off the usual port.
std::string own_address(const State& state, const Call& call);

// Lays the state's further status members over a status reply of either family.
void add_status_extras(const State& state, boost::json::object& status);

using Route = std::function<Reply(State&, const Call&)>;

// A Helix unit serves paths; a B-series unit serves the command words of its endpoint's query.
// Anything else is not found.
class Router {
 public:
  void add_path(std::string path, Route route);
  // Every path that begins with `prefix`, when no whole path matches.
  void add_prefix(std::string prefix, Route route);
  void add_command(std::string word, Route route);
  Reply route(State& state, const Call& call) const;

 private:
  std::map<std::string, Route, std::less<>> paths_;
  std::vector<std::pair<std::string, Route>> prefixes_;
  std::map<std::string, Route, std::less<>> commands_;
};

// Which command a B-series unit takes a query for. It looks for the words of its protocol anywhere
// in the query, so a word in a value sent unescaped takes over the request; the word that stands
// last wins here, the longest where several start at one place. A query without such a word is
// named by its first item, and "vol35" by "vol".
std::string_view b_series_command(std::string_view query);

// Each group of requests adds its routes.
void add_helix_status(Router& router);
void add_helix_playback(Router& router);
void add_helix_disc(Router& router);
void add_helix_radio(Router& router);
void add_helix_card(Router& router);
void add_helix_settings(Router& router);
void add_b_status(Router& router);
void add_b_playback(Router& router);
void add_b_library(Router& router);
void add_b_playlists(Router& router);
void add_b_presets(Router& router);
void add_b_editing(Router& router);
void add_b_radio(Router& router);
void add_b_disc(Router& router);
void add_b_usb(Router& router);
void add_b_unit(Router& router);

Router router_for(Family family);

}  // namespace corvani::sim
