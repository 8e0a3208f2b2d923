#include "helix/ipv4.h"

#include "base/text.h"

namespace corvani::helix {
namespace {

constexpr std::size_t kParts = 4;
constexpr std::uint64_t kMaxPart = 255;
constexpr unsigned kBitsPerPart = 8;

}  // namespace

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
  const auto parts = split(text, '.');
  if (parts.size() != kParts) {
    return std::nullopt;
  }
  std::uint32_t address = 0;
  for (const std::string_view part : parts) {
    const bool plain_digits =
        !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    const auto number = plain_digits ? parse_unsigned(part) : std::nullopt;
    if (!number || *number > kMaxPart || (part.size() > 1 && part.starts_with('0'))) {
      return std::nullopt;
    }
    address = address << kBitsPerPart | static_cast<std::uint32_t>(*number);
  }
  return address;
}

}  // namespace corvani::helix
