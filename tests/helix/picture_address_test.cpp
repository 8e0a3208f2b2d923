#include "helix/picture_address.h"

#include <gmock/gmock.h>

namespace corvani::helix {
namespace {

struct Case {
  std::string_view address;
  std::optional<std::string_view> unit_host;
  bool on_unit;
};

TEST(PictureAddress, TellsPicturesOnTheUnitFromPicturesOnTheWeb) {
  for (const auto& [address, unit_host, on_unit] : std::vector<Case>{
           {"/sdcard/a.jpg", {}, true},
           {"/sdcard/a.jpg", "192.168.1.5", true},
           {"http://192.168.1.5:80/art.jpg", "192.168.1.5", true},
           {"http://192.168.1.5/art.jpg", "192.168.1.50", false},
           {"http://192.168.1.5:80/art.jpg", {}, true},
           {"http://10.1.2.3?x", {}, true},
           {"http://172.31.0.1#x", {}, true},
           {"http://172.32.0.1/", {}, false},
           {"http://169.254.9.9/a", {}, true},
           {"http://1.2.3.4/a.jpg", {}, false},
           {"http://192.168.01.5/a.jpg", {}, false},
           {"https://covers.example/a.jpg", {}, false},
           {"http://:8080/a.jpg", {}, true},
           {"http://helix:x/a.jpg", "helix", false},
           {"http://helix:/a.jpg", "helix", true},
       }) {
    EXPECT_EQ(url_points_at_unit(address, unit_host), on_unit) << address;
  }
}

TEST(PictureAddress, PathMustNameSomething) {
  using Cases = std::vector<std::pair<std::string_view, std::optional<std::string>>>;
  for (const auto& [address, path] : Cases{
           {"http://192.168.1.5/art/cover.jpg?id=3#x", "/art/cover.jpg?id=3#x"},
           {"cover.jpg", "/cover.jpg"},
           {" /cover ", "/cover"},
           {"http://192.168.1.5", {}},
           {"http://192.168.1.5?a/b.jpg", "/b.jpg"},
           {"", {}},
           {"/", {}},
           {"/dir/", {}},
           {"/dir/.hidden", {}},
       }) {
    EXPECT_EQ(unit_path_of(address), path) << address;
  }
}

}  // namespace
}  // namespace corvani::helix
