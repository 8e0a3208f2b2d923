#include "helix/device_store.h"

#include "base/json.h"
#include "base/log.h"
#include "base/text.h"

namespace corvani::helix {
namespace {

constexpr Log kLog("corvani_lib::store");

}  // namespace

std::optional<DeviceAddr> DeviceStore::load() const {
  const auto text = read_file(file_);
  if (!text || !is_valid_utf8(*text)) {
    return std::nullopt;
  }
  // A key given twice is read as most JSON readers read it, the last one standing, so that a key
  // this file does not know, or a line added by hand below the one it replaces, never costs the
  // remembered unit.
  const auto saved = parse_json(*text);
  const Json* device = saved ? member(*saved, "device") : nullptr;
  if (!device) {
    return std::nullopt;
  }
  auto address = device_addr_from_json(*device);
  return address ? std::optional(*std::move(address)) : std::nullopt;
}

void DeviceStore::save(const DeviceAddr& address) const {
  const std::string text = write_json_pretty(json_object({{"device", address}}));
  if (const auto written = replace_file(file_, text); !written) {
    kLog.warn("Could not remember the Helix's address: {}", written.error().message());
  }
}

}  // namespace corvani::helix
