/*
 * Checks with Windows paths where a save may go and what name it is offered. The first test gives
 * one SavePlaces a file and a folder, then asks it about destinations as text. The second calls a
 * free function that needs no such state.
 */
#include "commands/save_places.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace corvani {
namespace {

// The file is allowed only as itself, however its separators are written. The folder allows what
// lies beneath it at any depth, even in folders not yet made, but not itself.
TEST(SavePlaces, HoldWithWindowsPaths) {
  commands::SavePlaces places;
  places.set_save_file(path_from_utf8(R"(C:\Users\Zoë\Music\Song.flac)"));
  places.set_save_folder(path_from_utf8(R"(C:\Users\Zoë\Downloads)"));

  // The refused paths leave the folder by a step up, name a stream, a device or another drive, or
  // begin differently. Without its root, C:Users is relative to the current folder of drive C.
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

// A drive or a server at the start of the name is no name for a file.
TEST(SavePlaces, SuggestTheLastNameOfAWindowsPath) {
  // A single letter before a colon counts as a drive and is dropped, so C:Song.flac gives
  // Song.flac, but the colon in "Song: the remix.flac" stays. Where no name is left, the answer is
  // "file".
  for (const auto& [name, suggested] : std::vector<std::pair<std::string, std::string>>{
           {"C:", "file"},
           {R"(C:\)", "file"},
           {"C:/", "file"},
           {"C:Song.flac", "Song.flac"},
           {R"(D:\Music\Zoë.flac)", "Zoë.flac"},
           {R"(\\server)", "file"},
           {R"(\\server\share\Song.flac)", "Song.flac"},
           {"/sdcard/Music/Song.flac", "Song.flac"},
           {"Song: the remix.flac", "Song: the remix.flac"},
       }) {
    EXPECT_EQ(commands::suggested_file_name(name), suggested) << name;
  }
}

}  // namespace
}  // namespace corvani
