/*
 * Checks which addresses count as public, in three layers that build on one another: an IP address
 * as text, a URL with such an address or a host name in it, and the redirects followed while
 * fetching an image. The tables pair an input with the expected verdict, and anything that can't
 * be read as an address must come out as not public.
 */
#include "commands/web_images/public_address.h"

#include <gmock/gmock.h>

namespace corvani::commands {
namespace {

TEST(PublicAddress, PrivateLocalAndSpecialRangesAreNotPublic) {
  for (const auto& [address, is_public] : std::vector<std::pair<std::string, bool>>{
           {"0.1.2.3", false},
           {"10.0.0.5", false},
           {"100.64.0.0", false},
           {"100.127.255.255", false},
           {"127.0.0.1", false},
           {"169.254.1.1", false},
           {"172.16.0.1", false},
           {"172.31.255.255", false},
           {"192.0.0.9", false},
           {"192.0.0.10", false},
           {"192.0.2.1", false},
           {"192.168.1.50", false},
           {"198.18.0.1", false},
           {"198.19.255.255", false},
           {"198.51.100.7", false},
           {"203.0.113.9", false},
           {"224.0.0.1", false},
           {"240.0.0.1", false},
           {"255.255.255.255", false},
           {"1.2.3.4", true},
           {"100.63.255.255", true},
           {"100.128.0.1", true},
           {"172.32.0.1", true},
           {"192.88.99.1", true},
           {"198.20.0.1", true},
           {"223.255.255.255", true},
           {"::", false},
           {"::1", false},
           {"::10.0.0.1", false},
           {"::ffff:10.0.0.1", false},
           {"::ffff:127.0.0.1", false},
           {"64:ff9b::c0a8:101", false},
           {"ff02::1", false},
           {"fd00::1", false},
           {"fc00::1", false},
           {"fe80::1", false},
           {"fec0::1", false},
           {"febf::1", false},
           {"2001:db8::1", false},
           {"::ffff:1.2.3.4", true},
           {"64:ff9b::102:304", true},
           {"2002::1", true},
           {"2001::1", true},
           {"100::1", true},
           {"2a00:1450::1", true},
           {"", false},
           {"pictures.example", false},
           {"[::1]", false},
           {"0x7f.1", false},
           {"2130706433", false},
       }) {
    EXPECT_EQ(is_public_ip(address), is_public) << address;
  }
}

TEST(PublicAddress, AnAddressMustBeOnTheWebWhateverItsSpelling) {
  for (const auto& [address, is_public] : std::vector<std::pair<std::string, bool>>{
           {"http://radio.example/wren.png", true},
           {"https://radio.example:8443/wren.png?size=2", true},
           {"http://1.2.3.4/a.png", true},
           {"http://[::ffff:1.2.3.4]/a.png", true},
           {"HTTP://radio.example/", true},
           {"http://192.168.1.50/a.png", false},
           {"http://127.0.0.1/a.png", false},
           {"http://[::1]/a.png", false},
           {"http://[::ffff:10.0.0.1]/a.png", false},
           {"http://2130706433/a.png", false},
           {"http://0x7f.1/a.png", false},
           {"http://127.1/a.png", false},
           {"http://0177.0.0.1/a.png", false},
           {"ftp://radio.example/a.png", false},
           {"file:///etc/passwd", false},
       }) {
    // An address that doesn't parse counts as not public, so a false row may fail at either stage.
    const auto url = parse_url(address);
    EXPECT_EQ(url && is_public_url(*url), is_public) << address;
  }
}

TEST(PublicAddress, FourRedirectsAreFollowedToPublicAddresses) {
  const auto target = parse_url("https://radio.example/wren.png").value();
  EXPECT_TRUE(image_redirect_policy(target, 1));
  EXPECT_TRUE(image_redirect_policy(target, 4));
  EXPECT_FALSE(image_redirect_policy(target, 5));
  // The target is checked from the first redirect on, whatever the count.
  EXPECT_FALSE(image_redirect_policy(parse_url("http://10.0.0.5/a.png").value(), 1));
}

}  // namespace
}  // namespace corvani::commands
