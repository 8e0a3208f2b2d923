#include "sim/routes/radio_json.h"

#include <boost/json/object.hpp>

#include "sim/routes/html_text.h"

namespace corvani::sim {

boost::json::array radio_listing(const std::vector<RadioEntry>& entries) {
  boost::json::array listing;
  for (std::size_t place = 0; place < entries.size(); ++place) {
    const auto& entry = entries[place];
    boost::json::object written{{"name", html_escaped(entry.name)}};
    if (place % 2 == 0) {
      written["type"] = entry.folder ? "dir" : "station";
    } else {
      written["flag"] = entry.folder ? "0" : "1";
    }
    if (!entry.desc.empty()) {
      written["desc"] = html_escaped(entry.desc);
    }
    if (!entry.logo.empty()) {
      written["logo"] = entry.logo;
    }
    listing.emplace_back(std::move(written));
  }
  return listing;
}

}  // namespace corvani::sim
