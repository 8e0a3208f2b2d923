/*
 * Keeps, for each B-series unit, the titles on the way to the current folder together with that
 * folder's listing. Both change within one update, so a reader under the same lock doesn't see the
 * titles of one folder with the entries of another.
 */
#include "commands/radio_browsing.h"

#include <string>

namespace corvani::commands {
namespace {

constexpr std::string_view kTopTitle = "Top";
// The title of a folder opened at a place that the listing held does not have.
constexpr std::string_view kUnknownFolder = "Folder";

}  // namespace

void radio_nav_top(helix::UnitClient& client, const helix::DeviceAddr& address,
                   std::vector<helix::RadioEntry> listing) {
  client.radio.update(address, [&](helix::RadioBrowseState& state) {
    state.breadcrumbs = {std::string(kTopTitle)};
    state.listing = std::move(listing);
  });
}

std::vector<helix::RadioEntry> radio_nav_open(helix::UnitClient& client,
                                              const helix::DeviceAddr& address,
                                              std::optional<std::vector<helix::RadioEntry>> listing,
                                              std::uint32_t opened) {
  return client.radio.update(address, [&](helix::RadioBrowseState& state) {
    if (listing) {
      // The title comes from the old listing, so it must be read before the new one replaces it.
      // With two entries held, opening 1 adds the second one's name and opening 2 adds "Folder".
      state.breadcrumbs.emplace_back(opened < state.listing.size() ? state.listing[opened].name
                                                                   : kUnknownFolder);
      state.listing = *std::move(listing);
    }
    return state.listing;
  });
}

void radio_nav_back(helix::UnitClient& client, const helix::DeviceAddr& address,
                    std::vector<helix::RadioEntry> listing) {
  client.radio.update(address, [&](helix::RadioBrowseState& state) {
    // Keeps the first title, and also covers a new entry that has no titles yet, where pop_back
    // would be undefined.
    if (state.breadcrumbs.size() > 1) {
      state.breadcrumbs.pop_back();
    }
    state.listing = std::move(listing);
  });
}

}  // namespace corvani::commands
