#include "commands/album_art.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "base/text.h"
#include "base/try.h"
#include "helix/client/family.h"
#include "helix/client/request_path.h"
#include "helix/library_item.h"
#include "helix/query_text.h"

namespace corvani::commands {
namespace {

using helix::RetryPolicy;

constexpr Duration kCoverTimeout = 12s;
constexpr std::size_t kCoverLimit = 16 * 1024 * 1024;
// The unit fetches the picture from the web before it answers.
constexpr Duration kFetchTimeout = 30s;

// The unit reads the address up to the next "&", so it must hold none. Nothing after a "#" would
// reach the unit, and it would take "&time=" with it.
std::optional<std::string_view> picture_address(std::string_view url) {
  url = url.substr(0, url.find('#'));
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    return std::nullopt;
  }
  if (url.find('&') != std::string_view::npos) {
    return std::nullopt;
  }
  for (std::string_view rest = url; !rest.empty();) {
    const char32_t character = pop_character(rest);
    if (character == U' ' || is_control(character)) {
      return std::nullopt;
    }
  }
  return url;
}

}  // namespace

Task<helix::UnitResult<RawBytes>> vevidoz_album_art(Unit unit, std::uint64_t album) {
  if (helix::item_kind_of_id(album) != helix::ItemKind::album) {
    co_return helix::invalid("Only an album has a cover.");
  }
  CO_TRY_ASSIGN(const auto endpoint, helix::require_b_series(unit.client(), unit.address));
  CO_TRY_ASSIGN(auto picture,
                co_await helix::send_unit_request(
                    std::nullopt, kCoverTimeout, unit.client(), unit.address,
                    helix::unit_url(endpoint, fmt::format("getAlbumArt&id={}", album)), kCoverLimit,
                    RetryPolicy::on_no_answer));
  co_return RawBytes{std::move(picture)};
}

Task<helix::UnitResult<void>> vevidoz_set_album_art(Unit unit, std::uint64_t album,
                                                    std::string url) {
  if (helix::item_kind_of_id(album) != helix::ItemKind::album) {
    co_return helix::invalid("Only an album has a cover.");
  }
  const auto address = picture_address(url);
  if (!address) {
    co_return helix::invalid("That isn't an image's address.");
  }
  CO_TRY_ASSIGN(const auto endpoint, helix::require_b_series(unit.client(), unit.address));
  // The unit would take a command word in the address ("upload.example") for the request's own
  // command. Escaped, the word's first letter comes back when the unit decodes the value.
  const std::string command =
      fmt::format("getArtFromURL&id={}&url={}", album, helix::break_command_words(*address));
  CO_TRY(co_await helix::send_unit_request(std::nullopt, kFetchTimeout, unit.client(), unit.address,
                                           helix::unit_url(endpoint, command),
                                           helix::kUnitReplyLimit, RetryPolicy::on_no_connection));
  co_return helix::UnitResult<void>();
}

}  // namespace corvani::commands
