#include "helix/entities.h"

#include <array>
#include <optional>
#include <utility>

#include "base/text.h"

namespace corvani::helix {
namespace {

// Longer names are never entities; looking no further keeps decoding linear.
constexpr std::size_t kMaxNameLength = 10;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr std::uint64_t kMaxEntityNumber = 0xFFFFFFFF;

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNamed{{
    {"lt", "<"},
    {"gt", ">"},
    {"amp", "&"},
    {"quot", "\""},
    {"apos", "'"},
    {"nbsp", " "},
}};

std::optional<char32_t> numeric_entity(std::string_view name) {
  if (!name.starts_with('#')) {
    return std::nullopt;
  }
  name.remove_prefix(1);
  int base = 10;
  if (name.starts_with('x') || name.starts_with('X')) {
    name.remove_prefix(1);
    base = 16;
  }
  const auto number = parse_unsigned(name, base);
  if (!number || *number > kMaxEntityNumber) {
    return std::nullopt;
  }
  const auto character = static_cast<char32_t>(*number);
  if (character > kLastCodePoint || (character >= kFirstSurrogate && character <= kLastSurrogate) ||
      is_control(character)) {
    return std::nullopt;
  }
  return character;
}

// Appends what the entity stands for, and says whether it was one.
bool append_entity(std::string& decoded, std::string_view name) {
  for (const auto& [entity, replacement] : kNamed) {
    if (name == entity) {
      decoded += replacement;
      return true;
    }
  }
  if (const auto character = numeric_entity(name)) {
    append_character(decoded, *character);
    return true;
  }
  return false;
}

}  // namespace

std::string decode_entities(std::string_view text) {
  auto ampersand = text.find('&');
  if (ampersand == std::string_view::npos) {
    return std::string(text);
  }
  std::string decoded;
  decoded.reserve(text.size());
  while (ampersand != std::string_view::npos) {
    decoded += text.substr(0, ampersand);
    text.remove_prefix(ampersand + 1);
    const auto end = text.substr(0, kMaxNameLength + 1).find(';');
    if (end != std::string_view::npos && append_entity(decoded, text.substr(0, end))) {
      text.remove_prefix(end + 1);
    } else {
      decoded += '&';
    }
    ampersand = text.find('&');
  }
  decoded += text;
  return decoded;
}

}  // namespace corvani::helix
