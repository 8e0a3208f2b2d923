// The update feed comes from the web. Reading it must never fail in a way other than a refusal, and
// the versions that it names must compare as a order: an update is offered only when the offered
// version is newer than the one that runs, whichever way the two are compared.
#include <array>
#include <compare>
#include <optional>
#include <vector>

#include "app/updates/feed.h"
#include "app/updates/minisign.h"
#include "base/http/url.h"
#include "base/semver.h"
#include "base/text.h"
#include "fuzz/fuzz.h"

namespace corvani::fuzz {
namespace {

using namespace corvani::app;

void check_order(const std::vector<Version>& versions) {
  for (const auto& a : versions) {
    require((a <=> a) == std::weak_ordering::equivalent, "a version is as new as itself");
    for (const auto& b : versions) {
      const auto ab = a <=> b;
      const auto ba = b <=> a;
      require((ab < 0) == (ba > 0) && (ab == 0) == (ba == 0), "two versions compare both ways");
      for (const auto& c : versions) {
        if (ab < 0 && (b <=> c) < 0) {
          require((a <=> c) < 0, "newer than newer is newer");
        }
      }
    }
  }
}

}  // namespace

void fuzz_one(std::string_view input) {
  std::vector<Version> versions;
  if (const auto running = parse_version("1.0.0-beta.5")) {
    versions.push_back(*running);
  }
  for (const auto piece : split(input, '\n')) {
    if (versions.size() == 4) {
      break;
    }
    if (auto version = parse_version(piece)) {
      versions.push_back(*std::move(version));
    }
  }
  check_order(versions);

  const auto feed = read_feed(input, "linux-x86_64");
  if (!feed) {
    require(!feed.error().empty(), "a refused feed says why");
    return;
  }
  if (!*feed) {
    return;
  }
  const Release& release = **feed;
  if (const auto version = parse_version(release.version)) {
    check_order({*version, versions.front()});
  }
  if (const auto address = parse_url(release.url)) {
    require(!address->text.empty(), "an installer's address is written out");
  }
  (void)read_signature(release.signature);
}

}  // namespace corvani::fuzz
