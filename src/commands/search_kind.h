#pragma once

#include <expected>
#include <string>

#include "base/json.h"
#include "helix/client/senders.h"

namespace corvani::commands {

// "artists", "albums" or "tracks"; a failure says which names there are.
std::expected<helix::SearchKind, std::string> search_kind_from_json(const Json& value);

}  // namespace corvani::commands
