#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

namespace corvani::sim {

// A body too long to hold, made piece by piece as it is sent: `size` bytes in all.
struct Generated {
  std::size_t size = 0;
  std::function<std::string(std::size_t from, std::size_t count)> bytes;
};

struct Reply {
  unsigned status = 200;
  std::string content_type;
  std::string body;
  std::string location;
  std::optional<Generated> generated;  // in place of `body`
};

// Written as the units write it: compact, members in the order given.
Reply json_reply(const boost::json::value& value);
Reply text_reply(std::string text);
Reply bytes_reply(std::string content_type, std::string bytes);
Reply generated_reply(std::string content_type, Generated body);
// What the unit's small web server says to a path it does not serve.
Reply not_found();
Reply error_page(unsigned status);

}  // namespace corvani::sim
