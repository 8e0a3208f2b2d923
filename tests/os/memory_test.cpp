/*
 * Checks that with_children_giving_large_blocks_back adds an mmap threshold to GLIBC_TUNABLES
 * while its callable runs and puts the variable back afterwards.
 */
#include "os/memory.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace corvani::os {
namespace {

constexpr char kTunables[] = "GLIBC_TUNABLES";

// An unset variable gives nullopt, which keeps it apart from one set to an empty text.
std::optional<std::string> tunables() {
  const char* value = std::getenv(kTunables);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void set_tunables(const std::optional<std::string>& value) {
  if (value) {
    setenv(kTunables, value->c_str(), 1);
  } else {
    unsetenv(kTunables);
  }
}

TEST(ChildrenGivingLargeBlocksBack, SeeTheSettingWhileStartedAndNothingIsLeftAfter) {
  const auto saved = tunables();
  for (const auto& [before, during] :
       std::initializer_list<std::pair<std::optional<std::string>, std::string>>{
           {std::nullopt, "glibc.malloc.mmap_threshold=131072"},
           {"glibc.malloc.arena_max=2",
            "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=131072"},
           // The user's own threshold stands.
           {"glibc.malloc.mmap_threshold=4096", "glibc.malloc.mmap_threshold=4096"},
       }) {
    set_tunables(before);
    // Stays nullopt if the callable is not run, which then fails the comparison.
    std::optional<std::string> seen;
    with_children_giving_large_blocks_back([&] { seen = tunables(); });
    EXPECT_EQ(seen, during);
    EXPECT_EQ(tunables(), before);
  }
  // The environment belongs to the whole process, so later tests would otherwise see the last
  // case's value.
  set_tunables(saved);
}

}  // namespace
}  // namespace corvani::os
