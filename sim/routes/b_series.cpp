#include "sim/routes/b_series.h"

#include <boost/json/object.hpp>

namespace corvani::sim {

Playback* speakers_of(State& state, const Query& query) {
  const auto room = query.number("sonos").value_or(0);
  if (room == 0) {
    return &state.own;
  }
  if (room < 0 || static_cast<std::size_t>(room) > state.zones.size()) {
    return nullptr;
  }
  return &state.zones[static_cast<std::size_t>(room) - 1].playback;
}

std::string album_art_url(const Call& call, std::uint64_t album_id) {
  return "http://" + std::string(call.host) + "/" + std::string(call.cgi) +
         "?getAlbumArt&id=" + std::to_string(album_id);
}

Reply acted() { return json_reply(boost::json::object{{"result", "OK"}}); }

}  // namespace corvani::sim
