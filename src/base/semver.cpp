/*
 * Reads version text into its parts and orders versions by them. Parsing cuts from the end of the
 * text: the build list goes first, then the pre-release list, and the rest must be three plain
 * numbers. Ordering takes release, pre-release and build in turn, and the later parts count only
 * when the earlier ones tie.
 */
#include "base/semver.h"

#include <algorithm>
#include <tuple>

#include "base/text.h"

namespace corvani {
namespace {

using Identifiers = std::vector<std::string>;

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kIdentifierCharacters =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-";

bool is_made_of(std::string_view text, std::string_view characters) {
  return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

bool is_padded_number(std::string_view text) {
  return text.size() > 1 && text.front() == '0' && is_made_of(text, kDigits);
}

// Cuts off what follows the first `mark`. Without a mark the list is empty.
std::optional<Identifiers> take_identifiers(std::string_view& text, char mark) {
  const auto place = text.find(mark);
  if (place == std::string_view::npos) {
    return Identifiers();
  }
  Identifiers identifiers;
  for (const auto identifier : split(text.substr(place + 1), '.')) {
    if (!is_made_of(identifier, kIdentifierCharacters)) {
      // An empty piece fails here too, so "1.0.0-" and "1.0.0-a..b" are refused.
      return std::nullopt;
    }
    identifiers.emplace_back(identifier);
  }
  text = text.substr(0, place);
  return identifiers;
}

// Numbers come before words. They may be of any length, so they are compared as text, the shorter
// first.
auto rank_of(std::string_view identifier) {
  if (!is_made_of(identifier, kDigits)) {
    return std::tuple(true, std::size_t{0}, identifier);
  }
  // Leading zeros go first, so that length can stand for size: "9" (1 digit) comes before "10" (2
  // digits). For "0" the search finds nothing, and the minimum makes the whole text go.
  identifier.remove_prefix(std::min(identifier.find_first_not_of('0'), identifier.size()));
  return std::tuple(false, identifier.size(), identifier);
}

std::weak_ordering compare(const Identifiers& a, const Identifiers& b) {
  return std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(),
      [](std::string_view x, std::string_view y) { return rank_of(x) <=> rank_of(y); });
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
  auto build = take_identifiers(text, '+');
  // This must follow the build's cut, because a build may hold a "-": in "1.0.0+a-b" there is no
  // pre-release.
  auto pre_release = take_identifiers(text, '-');
  const auto numbers = split(text, '.');
  Version version;
  if (!build || !pre_release || std::ranges::any_of(*pre_release, is_padded_number) ||
      numbers.size() != version.release.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const auto number = parse_unsigned(numbers[i]);
    if (!number || is_padded_number(numbers[i])) {
      return std::nullopt;
    }
    version.release[i] = *number;
  }
  version.pre_release = *std::move(pre_release);
  version.build = *std::move(build);
  return version;
}

// The order is weak: builds "01" and "1" rank alike, yet `==` tells the two versions apart.
std::weak_ordering operator<=>(const Version& a, const Version& b) {
  if (a.release != b.release) {
    return a.release <=> b.release;
  }
  // A version without a pre-release comes after those with one: 1.0.0-beta < 1.0.0. Comparing the
  // lists alone would put the empty one first.
  if (a.pre_release.empty() != b.pre_release.empty()) {
    return a.pre_release.empty() ? std::weak_ordering::greater : std::weak_ordering::less;
  }
  const auto order = compare(a.pre_release, b.pre_release);
  return std::is_neq(order) ? order : compare(a.build, b.build);
}

}  // namespace corvani
