/*
 * Builds the table of help items from the settings and, given the id of a chosen item, opens its
 * address in the browser. The ids tie the two together: they are matched exactly, so a menu has to
 * hand back the id it got from this table.
 */
#include "app/help_links.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/log.h"
#include "base/settings.h"

namespace corvani::app {
namespace {

constexpr Log kLog("corvani_lib");

}  // namespace

const std::vector<HelpLink>& help_links() {
  // Filled by the first call and kept until the program ends, so the returned reference stays
  // valid and later changes to the settings do not show.
  static const std::vector<HelpLink> kLinks = [] {
    const Settings& values = settings();
    return std::vector<HelpLink>{
        {"help:website", "Corvani Website", std::string(values.link_website)},
        {"help:reddit", fmt::format("News on {}\u2026", values.forum_service),
         std::string(values.link_reddit)},
        {"help:discord", fmt::format("Help on {}\u2026", values.chat_service),
         std::string(values.link_discord)},
        {"help:contact", "Contact the Developer\u2026", std::string(values.link_contact)},
        {"help:support", fmt::format("Support Corvani on {}\u2026", values.donation_service),
         std::string(values.link_support)},
        {"help:privacy", "Privacy Policy", std::string(values.link_privacy)},
        {"help:terms", "Terms", std::string(values.link_terms)},
    };
  }();
  return kLinks;
}

void open_help_link(shell::Shell& shell, std::string_view id) {
  const auto& links = help_links();
  const auto link = std::ranges::find(links, id, &HelpLink::id);
  if (link == links.end()) {
    return;
  }
  // The handler returns nothing, so a failure ends here in the log.
  if (const auto opened = shell.open_in_browser(link->address); !opened) {
    kLog.warn("Could not open {}: {}", link->address, opened.error());
  }
}

}  // namespace corvani::app
