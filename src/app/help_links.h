#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

// The help items that an application menu may carry, and the pages that they open.
namespace corvani::app {

struct HelpLink {
  std::string id;
  std::string label;
  std::string address;
  bool operator==(const HelpLink&) const = default;
};

const std::vector<HelpLink>& help_links();

// The application's menu handler. Opens the page of a help item in the browser; any other id is
// left alone. The core opens these itself, so the page's own list of addresses does not apply.
void open_help_link(shell::Shell& shell, std::string_view id);

}  // namespace corvani::app
