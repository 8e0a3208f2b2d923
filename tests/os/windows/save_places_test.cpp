#include "commands/save_places.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace corvani {
namespace {

TEST(SavePlaces, HoldWithWindowsPaths) {
  commands::SavePlaces places;
  places.set_save_file(path_from_utf8(R"(C:\Users\Zoë\Music\Song.flac)"));
  places.set_save_folder(path_from_utf8(R"(C:\Users\Zoë\Downloads)"));

  for (const auto& [destination, allowed] : std::vector<std::pair<std::string, bool>>{
           {R"(C:\Users\Zoë\Music\Song.flac)", true},
           {"C:/Users/Zoë/Music/Song.flac", true},
           {R"(C:\Users\Zoë\Music\Song.flac\)", true},
           {R"(C:\Users\Zoë\Downloads\a.flac)", true},
           {R"(C:\Users\Zoë\Downloads\sub\new\a.flac)", true},
           {R"(C:\Users\Zoë\Downloads/sub/a.flac)", true},
           {R"(C:\Users\Zoë\Downloads)", false},
           {R"(C:\Users\Zoë\Downloads\..\Music\Other.flac)", false},
           {R"(C:\Users\Zoë\Downloads\D:\a.flac)", false},
           {R"(C:\Users\Zoë\Downloads\D:a.flac)", false},
           {R"(C:\Users\Zoë\Downloads\a.flac:hidden)", false},
           {R"(C:\Users\Zoë\Downloads\nul.flac)", false},
           {R"(C:\Users\Zoë\Downloads\sub.\a.flac)", false},
           {R"(C:\Users\Zoë\Downloads\a?.flac)", false},
           {R"(D:\Users\Zoë\Downloads\a.flac)", false},
           {R"(\Users\Zoë\Downloads\a.flac)", false},
           {R"(C:Users\Zoë\Downloads\a.flac)", false},
           {R"(\\?\C:\Users\Zoë\Downloads\a.flac)", false},
           {R"(\\server\share\Users\Zoë\Downloads\a.flac)", false},
       }) {
    EXPECT_EQ(places.allowed_destination(destination).has_value(), allowed) << destination;
  }
}

}  // namespace
}  // namespace corvani
