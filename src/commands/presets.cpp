/*
 * Lists a unit's presets and stores stations in them through CGI commands. A station to store is
 * not sent by name: its index becomes an id that also tells the unit which list the index counts
 * in.
 */
#include "commands/presets.h"

#include <fmt/format.h>

#include "base/try.h"
#include "commands/unit_requests.h"
#include "helix/client/senders.h"
#include "helix/library_item.h"
#include "helix/reply.h"

namespace corvani::commands {
namespace {

using helix::RetryPolicy;

// The unit names a station to store by its place in one of two lists.
constexpr std::uint64_t kListedStation = 5'100'000;
constexpr std::uint64_t kFoundStation = 5'200'000;

}  // namespace

Task<LibraryList> vevidoz_presets(Unit unit) {
  CO_TRY_ASSIGN(const auto body,
                co_await helix::send_cgi_command(unit.client(), unit.address, "getPresets",
                                                 RetryPolicy::on_no_answer));
  co_return helix::read_reply(body, helix::parse_presets);
}

Task<helix::UnitResult<void>> vevidoz_save_preset(Unit unit, bool from_search, std::uint32_t index,
                                                  std::uint32_t slot) {
  // The base picks the list: index 3 becomes 5200003 from a search and 5100003 from the browsed
  // listing.
  const std::uint64_t station = (from_search ? kFoundStation : kListedStation) + index;
  // Sending this twice puts the same station in the same slot, so a repeat after a lost answer
  // does no harm.
  co_return co_await cgi_act(unit, fmt::format("setPresetFromID&id={}&preset={}", station, slot),
                             RetryPolicy::on_no_answer);
}

}  // namespace corvani::commands
