/*
 * Pins down the exact bytes of the JSON document for a rip and of the multipart form that carries
 * it.
 */
#include "helix/client/rip_form.h"

#include <gmock/gmock.h>

namespace corvani::helix {
namespace {

TEST(RipForm, TheDocumentKeepsItsMembersInOrderAndEscapesOnlyWhatJsonMust) {
  // A member that the input leaves out, here `art`, is written as an empty string and not dropped.
  EXPECT_EQ(rip_document({.artist = "Artist", .album = "Album", .tracks = {"Track 1", "Second"}}),
            R"({"artist":"Artist","album":"Album","art":"","tracks":["Track 1","Second"]})");
  EXPECT_EQ(rip_document({.artist = "Ana \"La\" Ruiz",
                          .album = "Café\\Bar",
                          .art = " http://x/a.jpg\t",
                          .tracks = {"Ünder\nline"}}),
            "{\"artist\":\"Ana \\\"La\\\" Ruiz\",\"album\":\"Café\\\\Bar\","
            "\"art\":\" http://x/a.jpg\\t\",\"tracks\":[\"Ünder\\nline\"]}");
}

TEST(RipForm, TheFormIsOnePartByteForByte) {
  const std::string document = R"({"artist":"A \"B\"","album":"C","art":"","tracks":["D"]})";
  EXPECT_EQ(rip_form(document),
            "------CorvaniRipBoundary\r\n"
            "Content-Disposition: form-data; name=\"rip\"\r\n"
            "\r\n" +
                document +
                "\r\n"
                "------CorvaniRipBoundary--\r\n");
  // A delimiter line puts `--` before the boundary, so four of the six hyphens above are its own:
  // 4 + 18 letters = 22.
  EXPECT_EQ(kRipBoundary.size(), 22u);
  EXPECT_EQ(kRipFormType, "multipart/form-data; boundary=" + std::string(kRipBoundary));
}

}  // namespace
}  // namespace corvani::helix
