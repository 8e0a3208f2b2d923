#include "commands/playlists.h"

#include <algorithm>
#include <ranges>

#include <fmt/format.h>

#include "base/log.h"
#include "base/text.h"
#include "base/try.h"
#include "commands/unit_requests.h"
#include "helix/client/senders.h"
#include "helix/client/zone_choice.h"
#include "helix/reply.h"

namespace corvani::commands {
namespace {

using helix::ItemKind;
using helix::LibraryItem;
using helix::RetryPolicy;
using helix::UnitResult;

constexpr Log kClientLog("corvani_lib::helix::client");

// The editing commands name a playlist by its number, its library id less this.
constexpr std::uint64_t kFirstPlaylistId = 4'000'000;

Task<LibraryList> list_playlists(const Unit& unit) {
  return helix::fetch_cgi_list(unit.client(), unit.address, "listplaylists");
}

std::string list_playlist(std::uint64_t playlist) {
  return fmt::format("listplaylist&id={}", playlist);
}

// The entries of a playlist as the unit counts their places.
Task<UnitResult<std::vector<helix::PlacedItem>>> placed_entries(const Unit& unit,
                                                                std::uint64_t playlist) {
  CO_TRY_ASSIGN(const auto body, co_await helix::send_cgi_command(unit.client(), unit.address,
                                                                  list_playlist(playlist),
                                                                  RetryPolicy::on_no_answer));
  co_return helix::read_reply(body, helix::parse_placed_library_items);
}

// How many entries the unit holds in the playlist, as it counts places.
Task<UnitResult<std::size_t>> entry_count(const Unit& unit, std::uint64_t playlist) {
  CO_TRY_ASSIGN(const auto body, co_await helix::send_cgi_command(unit.client(), unit.address,
                                                                  list_playlist(playlist),
                                                                  RetryPolicy::on_no_answer));
  co_return helix::read_reply(body, helix::count_list_entries);
}

// The playlist as the unit lists it. An id outside the playlists' range would have no number to
// edit it by.
std::optional<LibraryItem> listed(const std::vector<LibraryItem>& playlists,
                                  std::uint64_t playlist) {
  const auto found = std::ranges::find(playlists, playlist, &LibraryItem::id);
  if (found == playlists.end() || found->kind != ItemKind::playlist) {
    return std::nullopt;
  }
  return *found;
}

}  // namespace

Task<LibraryList> vevidoz_playlists(Unit unit) { co_return co_await list_playlists(unit); }

Task<LibraryList> vevidoz_playlist_tracks(Unit unit, std::uint64_t playlist) {
  co_return co_await helix::fetch_cgi_list(unit.client(), unit.address, list_playlist(playlist));
}

// The unit answers a new playlist with nothing to know it by, so it is found by its name; of two
// of the same name the newer is listed later.
Task<UnitResult<LibraryItem>> vevidoz_new_playlist(Unit unit, std::string name) {
  const std::string trimmed(trim(name));
  if (trimmed.empty()) {
    co_return helix::invalid("A playlist needs a name.");
  }
  CO_TRY(co_await helix::send_cgi_named(unit.client(), unit.address, "newPlaylist", trimmed));
  CO_TRY_ASSIGN(const auto playlists, co_await list_playlists(unit));
  const auto newest_first = std::views::reverse(playlists);
  const auto made = std::ranges::find(newest_first, trimmed, &LibraryItem::name);
  if (made == newest_first.end()) {
    co_return helix::invalid("The Vevidoz didn't make \"{}\".", trimmed);
  }
  co_return *made;
}

Task<UnitResult<void>> vevidoz_add_to_playlist(Unit unit, std::uint64_t id,
                                               std::uint64_t playlist) {
  const auto kind = helix::item_kind_of_id(id);
  if (kind != ItemKind::album && kind != ItemKind::track) {
    co_return helix::invalid("Only a track or an album can go in a playlist.");
  }
  CO_TRY_ASSIGN(const auto playlists, co_await list_playlists(unit));
  const auto target = listed(playlists, playlist);
  if (!target) {
    co_return helix::invalid("That playlist isn't there any more.");
  }
  // The unit inserts at the index that it is given: the number of entries is the end. Entries
  // that cannot be read count too, or the item would go in before the last of them.
  auto end = target->count;
  if (!end) {
    CO_TRY_ASSIGN(end, co_await entry_count(unit, playlist));
  }
  co_return co_await cgi_act(unit,
                             fmt::format("addIdToPlaylist&id={}&playlist={}&index={}", id,
                                         playlist - kFirstPlaylistId, *end),
                             RetryPolicy::on_no_connection);
}

// `place` counts the entries that the page was shown; the unit's own count also holds those that
// could not be read, and the entry goes by that.
Task<UnitResult<void>> vevidoz_remove_from_playlist(Unit unit, std::uint64_t playlist,
                                                    std::uint32_t place, std::uint64_t track) {
  if (helix::item_kind_of_id(playlist) != ItemKind::playlist) {
    co_return helix::invalid("That isn't a playlist.");
  }
  CO_TRY_ASSIGN(const auto entries, co_await placed_entries(unit, playlist));
  if (place >= entries.size() || entries[place].item.id != track) {
    co_return helix::invalid(
        "The playlist has changed since it was opened. Open it again and try once more.");
  }
  co_return co_await cgi_act(unit,
                             fmt::format("deletePlaylistIndex&playlist={}&index={}",
                                         playlist - kFirstPlaylistId, entries[place].place),
                             RetryPolicy::on_no_connection);
}

Task<UnitResult<void>> vevidoz_delete_playlist(Unit unit, std::uint64_t playlist,
                                               std::string name) {
  if (helix::item_kind_of_id(playlist) != ItemKind::playlist) {
    co_return helix::invalid("That isn't a playlist.");
  }
  CO_TRY_ASSIGN(const auto playlists, co_await list_playlists(unit));
  const auto target = listed(playlists, playlist);
  if (!target || target->name != name) {
    co_return helix::invalid("The playlists have changed. Look again and try once more.");
  }
  co_return co_await cgi_act(unit, fmt::format("deleteID&id={}", playlist),
                             RetryPolicy::on_no_connection);
}

Task<UnitResult<void>> vevidoz_play_playlist_from(Unit unit, std::uint64_t playlist,
                                                  std::uint64_t track) {
  if (helix::item_kind_of_id(playlist) != ItemKind::playlist ||
      helix::item_kind_of_id(track) != ItemKind::track) {
    co_return helix::invalid("That isn't a track in a playlist.");
  }
  const auto zone = helix::zone_index(unit.client(), unit.address);
  auto started = co_await cgi_act(
      unit, fmt::format("startPlaylist&playlist={}&id={}&sonos={}", playlist, track, zone),
      RetryPolicy::on_no_connection);
  const auto* refused = started ? nullptr : started.error().as<helix::CommandError::Http>();
  if (!refused) {
    co_return started;
  }
  kClientLog.info("The unit refused startPlaylist (HTTP {}); playing the track alone.",
                  refused->status);
  co_return co_await helix::play_id(unit.client(), unit.address, track);
}

}  // namespace corvani::commands
