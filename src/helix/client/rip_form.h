#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a B-series unit is told when it is to rip the disc in its drive under names of the user's
// choosing.
namespace corvani::helix {

struct RipNames {
  std::string artist;
  std::string album;
  std::string art;  // a picture address, or empty
  std::vector<std::string> tracks;

  bool operator==(const RipNames&) const = default;
};

inline constexpr std::string_view kRipBoundary = "----CorvaniRipBoundary";
inline constexpr std::string_view kRipFormType =
    "multipart/form-data; boundary=----CorvaniRipBoundary";

// {"artist","album","art","tracks"}, compact and in that order: the unit reads the members by
// place.
std::string rip_document(const RipNames& names);

// The document as the one part "rip" of a form, with no type of its own.
std::string rip_form(std::string_view document);

}  // namespace corvani::helix
