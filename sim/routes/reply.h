#pragma once

#include <string>
#include <string_view>

#include <boost/json/value.hpp>

namespace corvani::sim {

struct Reply {
  unsigned status = 200;
  std::string content_type;
  std::string body;
  std::string location;
};

// Written as the units write it: compact, members in the order given.
Reply json_reply(const boost::json::value& value);
Reply text_reply(std::string text);
Reply bytes_reply(std::string content_type, std::string bytes);
// What the unit's small web server says to a path it does not serve.
Reply not_found();
Reply error_page(unsigned status);

}  // namespace corvani::sim
