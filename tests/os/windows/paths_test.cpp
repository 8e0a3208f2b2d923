/*
 * Runs os::is_plain_file_name over one table of names, each turned from UTF-8 into a Path first,
 * and compares the answer with the one in the table.
 */
#include "os/paths.h"

#include <gtest/gtest.h>

#include "base/files.h"

namespace corvani {
namespace {

TEST(PlainFileName, IsANameThatStaysInItsFolderAndIsNoDevice) {
  struct Case {
    const char* name;
    bool plain;
  };
  // A device name is refused in any letter case, with an extension or with a blank before the dot,
  // while console.log and nul-and-void merely begin like one. Windows drops a dot or blank at the
  // end, so such names would reach another file.
  for (const auto& [name, plain] : {
           Case{"Song.flac", true},
           Case{"Zoë's songs", true},
           Case{".hidden", true},
           Case{"console.log", true},
           Case{"nul-and-void", true},
           Case{"", false},
           Case{".", false},
           Case{"..", false},
           Case{"C:", false},
           Case{"D:evil", false},
           Case{"song.flac:hidden", false},  // A stream of song.flac.
           Case{"a\\b", false},
           Case{"a/b", false},
           Case{"what?", false},
           Case{"*.flac", false},
           Case{"a<b>c", false},
           Case{"say \"hi\"", false},
           Case{"a|b", false},
           Case{"tab\there", false},
           Case{"song.", false},
           Case{"song ", false},
           Case{". .", false},
           Case{"NUL", false},
           Case{"nul.txt", false},
           Case{"Con", false},
           Case{"com1.flac", false},
           Case{"LPT9", false},
           Case{"aux .wav", false},
           Case{"COM¹", false},
           Case{"CONIN$", false},
       }) {
    EXPECT_EQ(os::is_plain_file_name(path_from_utf8(name)), plain) << '"' << name << '"';
  }
}

}  // namespace
}  // namespace corvani
