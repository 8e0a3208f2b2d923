#include "commands/unit_art.h"

#include "helix/client/request_path.h"

namespace corvani::commands {
namespace {

constexpr auto kArtTimeout = 12s;
constexpr std::size_t kMostArtBytes = 16 * 1024 * 1024;

// The path goes into the request as it stands, so it may only name a path on the unit itself:
// "//" would make the rest a host, and a line break would end the request line.
bool is_unit_picture_path(std::string_view path) {
  if (!path.starts_with('/')) {
    return false;
  }
  path.remove_prefix(1);
  return !path.starts_with('/') && path.find_first_of("\\\r\n") == std::string_view::npos;
}

}  // namespace

Task<helix::UnitResult<RawBytes>> helix_art(Unit unit, std::string path) {
  if (!is_unit_picture_path(path)) {
    co_return helix::invalid("That is not a cover art path.");
  }
  auto bytes = co_await helix::send_unit_request(std::nullopt, kArtTimeout, unit.client(),
                                                 unit.address, path.substr(1), kMostArtBytes,
                                                 helix::RetryPolicy::on_no_answer);
  if (!bytes) {
    co_return std::unexpected(std::move(bytes).error());
  }
  co_return RawBytes{*std::move(bytes)};
}

}  // namespace corvani::commands
