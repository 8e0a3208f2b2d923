#include "sim/routes/reply.h"

#include <boost/json/serialize.hpp>
#include <fmt/format.h>

namespace corvani::sim {

Reply json_reply(const boost::json::value& value) {
  return {.content_type = "application/json", .body = boost::json::serialize(value)};
}

Reply text_reply(std::string text) {
  return {.content_type = "text/plain", .body = std::move(text)};
}

Reply bytes_reply(std::string content_type, std::string bytes) {
  return {.content_type = std::move(content_type), .body = std::move(bytes)};
}

Reply generated_reply(std::string content_type, Generated body) {
  return {.content_type = std::move(content_type), .generated = std::move(body)};
}

Reply not_found() { return error_page(404); }

Reply error_page(unsigned status) {
  const auto title = status == 404 ? "404 Not Found" : fmt::format("{} Error", status);
  return {.status = status,
          .content_type = "text/html",
          .body = fmt::format(
              "<html><head><title>{0}</title></head><body><h1>{0}</h1></body></html>", title)};
}

}  // namespace corvani::sim
