#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "base/async/task.h"
#include "base/http/client.h"
#include "commands/answer.h"
#include "helix/command_error.h"

namespace corvani::commands {

// Why a web picture was not loaded. Its text is what the page shows.
struct PictureError {
  enum class Kind { not_public, unreachable, http, not_an_image, too_big };

  Kind kind = Kind::not_public;
  std::uint16_t status = 0;  // of `http`

  bool operator==(const PictureError&) const = default;
};

std::string to_string(const PictureError& error);

// Held whole in memory, so capped.
inline constexpr std::size_t kMostPictureBytes = 8 * 1024 * 1024;

// The picture at a public web address, as its server sent it. A failure is logged and answered as
// an `invalid` with the error's text.
Task<helix::UnitResult<RawBytes>> web_image(HttpClient client, std::string url);

}  // namespace corvani::commands
