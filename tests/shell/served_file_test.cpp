/*
 * Checks how files that are embedded with Brotli compression are looked up, unpacked and served
 * with a content type. Pages also get the security policy written into them as a meta element,
 * which scripts do not. The later tests call the two steps, placing the policy and choosing the
 * type, by themselves.
 */
#include "shell/served_file.h"

#include <cstdint>

#include <brotli/encode.h>
#include <gmock/gmock.h>

#include "shell/security_policy.h"

namespace corvani::shell {
namespace {

// The buffer starts at the largest size Brotli may need for this input. The size goes in as the
// room available and comes back as the length written, to which the output is then cut.
std::string compressed(std::string_view text) {
  std::string output(BrotliEncoderMaxCompressedSize(text.size()), '\0');
  std::size_t size = output.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                        text.size(), reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                        reinterpret_cast<std::uint8_t*>(output.data()));
  output.resize(size);
  return output;
}

constexpr std::string_view kPage = "<!doctype html><html><head><title>C</title></head></html>";
constexpr std::string_view kScript = "console.log(1)";
constexpr std::string_view kPolicy = "default-src 'self'";

TEST(ServedFile, APageCarriesItsPolicyFirstInItsHead) {
  const std::string page = compressed(kPage);
  const std::string other = compressed(kPage);
  const std::string script = compressed(kScript);
  // The size is that of the text before compression, not of the Brotli data.
  const std::vector<EmbeddedFile> files{
      {.path = "/index.html", .brotli = page, .size = kPage.size()},
      {.path = "/own.html",
       .brotli = other,
       .size = kPage.size(),
       .script_hashes = "'sha256-AAAA'"},
      {.path = "/assets/a.js", .brotli = script, .size = kScript.size()},
  };

  // The meta element comes before the title because a policy given this way covers only what
  // follows it in the page.
  EXPECT_EQ(serve_embedded_file(files, "/index.html", kPolicy),
            (ServedFile{"text/html;charset=utf-8",
                        "<!doctype html><html><head><meta http-equiv=\"Content-Security-Policy\" "
                        "content=\"default-src 'self'\"><title>C</title></head></html>"}));
  // A script-src replaces default-src for scripts, so 'self' has to be repeated beside the hash or
  // the page's own script files would be blocked.
  EXPECT_THAT(serve_embedded_file(files, "/own.html", kPolicy)->body,
              testing::HasSubstr("content=\"default-src 'self'; script-src 'self' "
                                 "'sha256-AAAA'\""));
  EXPECT_EQ(serve_embedded_file(files, "/assets/a.js", kPolicy),
            (ServedFile{"text/javascript;charset=utf-8", std::string(kScript)}));
  // Paths are matched exactly: no index page for a folder, no folding of case, no resolving of
  // dots.
  for (const auto* missing : {"/", "/index.html/", "/INDEX.html", "index.html", "/../index.html"}) {
    EXPECT_FALSE(serve_embedded_file(files, missing, kPolicy)) << missing;
  }
}

TEST(ServedFile, ThePolicyFindsItsPlaceInAnyPage) {
  // The quote and the < of the policy are escaped, so they cannot end the attribute early.
  const std::string meta = R"(<meta http-equiv="Content-Security-Policy" content="a &quot;&lt;">)";
  // The head is found in any letter case and with attributes, but a header element is not taken
  // for it. Without a head the policy goes behind the doctype, and without that to the very start.
  for (const auto& [page, served] : std::vector<std::pair<std::string, std::string>>{
           {"<HTML><HEAD lang=en><p>", "<HTML><HEAD lang=en>" + meta + "<p>"},
           {"<!DOCTYPE html><header></header>", "<!DOCTYPE html>" + meta + "<header></header>"},
           {"<p>x</p>", meta + "<p>x</p>"},
       }) {
    EXPECT_EQ(with_security_policy(page, "a \"<"), served);
  }
}

TEST(ServedFile, TypesFollowTheExtension) {
  EXPECT_EQ(content_type_of("/assets/figtree-latin.woff2"), "font/woff2");
  EXPECT_EQ(content_type_of("/favicon.png"), "image/png");
  EXPECT_EQ(content_type_of("/licences/figtree.txt"), "text/plain;charset=utf-8");
  EXPECT_EQ(content_type_of("/assets/open-source.json"), "application/json");
  EXPECT_EQ(content_type_of("/noextension"), "application/octet-stream");
}

}  // namespace
}  // namespace corvani::shell
