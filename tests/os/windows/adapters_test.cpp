#include "os/adapters.h"

#include <gmock/gmock.h>

namespace corvani {
namespace {

using testing::Contains;

// The windows suite gives the namespace two networks: one on a link that is up, and one on a link
// that is switched off. Wine reads both from Linux.
constexpr os::AdapterAddress kUp{
    .address = 0xC0A84D05, .prefix_length = 24, .up = true, .point_to_point = false};
constexpr os::AdapterAddress kSwitchedOff{
    .address = 0x0A090002, .prefix_length = 16, .up = false, .point_to_point = false};

TEST(Adapters, ListThePrivateNetworksWithTheirPrefixes) {
  const auto addresses = os::adapter_addresses();

  EXPECT_THAT(addresses, Contains(kUp)) << "tools/checks/windows makes this network";
  EXPECT_THAT(addresses, Contains(kSwitchedOff)) << "tools/checks/windows makes this network";
  EXPECT_THAT(addresses,
              Contains(os::AdapterAddress{
                  .address = 0x7F000001, .prefix_length = 8, .up = true, .point_to_point = false}));
}

}  // namespace
}  // namespace corvani
