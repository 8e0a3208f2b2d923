#include "helix/entities.h"

#include <gmock/gmock.h>

namespace corvani::helix {
namespace {

TEST(Entities, DecodesNamesAndPrintableNumbersOnce) {
  using Cases = std::vector<std::pair<std::string_view, std::string_view>>;
  for (const auto& [text, decoded] : Cases{
           {"Tom &amp; Jerry", "Tom & Jerry"},
           {"a & b", "a & b"},
           {"&lt;&gt;&quot;&apos;", "<>\"'"},
           {"&nbsp;", " "},
           {"&#65;&#x42;&#X43;&#x00000044;", "ABCD"},
           {"&#+65;&#x+e9;", "Aé"},
           {"&#x1F3B5;", "🎵"},
           {"&#0;", "&#0;"},
           {"&#127;&#x9F;", "&#127;&#x9F;"},
           {"&#xD800;", "&#xD800;"},
           {"&#1114112;", "&#1114112;"},
           {"&#x100000041;", "&#x100000041;"},
           {"&#;&#x;&#-5;&#1.5;", "&#;&#x;&#-5;&#1.5;"},
           {"&Amp;&notanentity;", "&Amp;&notanentity;"},
           {"&&amp;", "&&"},
           {"&amp;lt;", "&lt;"},
           {"&amp", "&amp"},
           {"&", "&"},
           {"&abcdefghijk;&amp;", "&abcdefghijk;&"},
           {"&a &amp; b;", "&a & b;"},
       }) {
    EXPECT_EQ(decode_entities(text), decoded) << text;
  }
}

TEST(Entities, ManyAmpersandsWithoutAnEndDecodeWhole) {
  constexpr std::size_t kAmpersands = 1 << 20;
  const std::string decoded = decode_entities(std::string(kAmpersands, '&') + "amp;");
  EXPECT_TRUE(decoded == std::string(kAmpersands, '&')) << decoded.size();
}

}  // namespace
}  // namespace corvani::helix
