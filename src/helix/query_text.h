#pragma once

#include <array>
#include <string>
#include <string_view>

// Texts that a person typed or picked, made fit to stand in a request to a unit.
namespace corvani::helix {

// The command words of a B-series unit. The unit looks for them anywhere in its query, so none may
// stand whole in a value that came from the user.
extern const std::array<std::string_view, 64> kQueryCommandWords;

// A B-series query value: all but ASCII letters, digits and "-_.~" percent-encoded, and the first
// letter of every command word in it too ("research" becomes "re%73earch").
std::string encode_query_text(std::string_view text);

// A text that a B-series unit is to take nearly as it stands, such as a web address that it fetches
// itself: only the first letter of every command word in it percent-encoded.
std::string break_command_words(std::string_view text);

// A B-series path: each piece between the slashes encoded as a query value.
std::string encode_path(std::string_view text);

// A Helix query value: what a URL cannot hold percent-encoded, path and sub-delimiter characters
// other than "&", "+", "=" kept.
std::string percent_encode(std::string_view text);

}  // namespace corvani::helix
