#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvani {

// A version as Semantic Versioning 2.0.0 writes it: "1.0.0-beta.5+2".
struct Version {
  std::array<std::uint64_t, 3> release{};
  std::vector<std::string> pre_release;
  std::vector<std::string> build;

  bool operator==(const Version&) const = default;
};

std::optional<Version> parse_version(std::string_view text);

// The standard's precedence, with the build metadata deciding between versions that it calls equal.
std::weak_ordering operator<=>(const Version& a, const Version& b);

}  // namespace corvani
