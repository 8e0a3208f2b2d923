#include "commands/library_editing.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "base/text.h"
#include "base/try.h"
#include "commands/unit_requests.h"
#include "helix/client/family.h"
#include "helix/client/probe.h"
#include "helix/client/senders.h"
#include "helix/library_item.h"

namespace corvani::commands {
namespace {

using helix::ItemKind;
using helix::LibraryItem;
using helix::RetryPolicy;
using helix::UnitResult;

// The item is looked for again a page at a time, as far as this many: a name that so many items
// share leaves the item unfound rather than searched for ever.
constexpr std::uint32_t kPage = 500;
constexpr std::uint32_t kMostPages = 40;

// The status members in which a unit says what it is busy with.
constexpr std::array<std::string_view, 2> kBusyMembers{"cdstatus", "background"};

// A deletion while the unit rips could take away the album being written.
bool is_ripping(const Json& status) {
  return std::ranges::any_of(kBusyMembers, [&](std::string_view key) {
    const auto text = if_string(member(status, key));
    return text && to_lower(*text).find("rip") != std::string::npos;
  });
}

// Whether the unit still lists the item under the name that the page saw, searching the way the
// library view searched for it.
Task<UnitResult<bool>> still_listed(const Unit& unit, std::uint64_t id, const std::string& name) {
  const auto kind = helix::item_kind_of_id(id) == ItemKind::album ? helix::SearchKind::albums
                                                                  : helix::SearchKind::tracks;
  for (std::uint32_t page = 0; page < kMostPages; ++page) {
    CO_TRY_ASSIGN(const auto items,
                  co_await helix::search_library(unit.client(), unit.address, kind, name,
                                                 page * kPage, kPage));
    if (std::ranges::any_of(
            items, [&](const LibraryItem& item) { return item.id == id && item.name == name; })) {
      co_return true;
    }
    if (items.size() < kPage) {
      break;
    }
  }
  co_return false;
}

}  // namespace

Task<UnitResult<void>> vevidoz_rename(Unit unit, std::uint64_t id, std::string name) {
  const std::string trimmed(trim(name));
  if (trimmed.empty()) {
    co_return helix::invalid("A name can't be empty.");
  }
  co_return co_await helix::send_cgi_named(unit.client(), unit.address,
                                           fmt::format("renameID&id={}", id), trimmed);
}

Task<UnitResult<void>> vevidoz_move_album(Unit unit, std::uint64_t album, std::string artist) {
  if (helix::item_kind_of_id(album) != ItemKind::album) {
    co_return helix::invalid("Only an album can move to another artist.");
  }
  const std::string trimmed(trim(artist));
  if (trimmed.empty()) {
    co_return helix::invalid("An artist's name can't be empty.");
  }
  co_return co_await helix::send_cgi_named(unit.client(), unit.address,
                                           fmt::format("moveID&id={}", album), trimmed);
}

Task<UnitResult<void>> vevidoz_delete_item(Unit unit, std::uint64_t id, std::string name) {
  const auto kind = helix::item_kind_of_id(id);
  if (kind != ItemKind::album && kind != ItemKind::track) {
    co_return helix::invalid("Only an album or a track can be deleted.");
  }
  // A Helix has nothing to delete, and is not asked for its status to learn that.
  CO_TRY(helix::require_b_series(unit.client(), unit.address));
  CO_TRY_ASSIGN(const auto status, co_await helix::fetch_status(unit.client(), unit.address));
  if (is_ripping(status.raw)) {
    co_return helix::invalid("Wait for the rip to finish before deleting anything.");
  }
  CO_TRY_ASSIGN(const bool listed, co_await still_listed(unit, id, name));
  if (!listed) {
    co_return helix::invalid(
        "The library has changed, and \"{}\" isn't where it was. Look again and try once more.",
        name);
  }
  co_return co_await cgi_act(unit, fmt::format("deleteID&id={}", id),
                             RetryPolicy::on_no_connection);
}

}  // namespace corvani::commands
