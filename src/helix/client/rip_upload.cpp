#include "helix/client/rip_upload.h"

#include <fmt/format.h>

#include "base/log.h"
#include "base/try.h"
#include "helix/client/family.h"
#include "helix/client/request_path.h"

namespace corvani::helix {
namespace {

constexpr Log kLog("corvani_lib::helix::client");

// Sent once: a unit that got the names but whose answer was lost has started ripping already. The
// lock is held across the whole exchange, so that nothing reaches the unit between the upload and
// its answer.
Task<UnitResult<void>> upload_names(UnitClient& client, const DeviceAddr& address,
                                    const std::string& endpoint, const RipNames& names) {
  const auto turn = co_await client.request_lock.lock();
  HttpRequest request{
      .method = HttpMethod::post,
      .url = fmt::format("http://{}/{}", address, unit_url(endpoint, "newRip")),
      .headers = {{"Content-Type", std::string(kRipFormType)}},
      .body = rip_form(rip_document(names)),
      .timeout = kUnitTimeout,
  };
  auto reply =
      co_await read_unit_reply(client.request_client(), std::move(request), kUnitReplyLimit);
  if (!reply) {
    co_return std::unexpected(std::move(reply).error());
  }
  co_return UnitResult<void>();
}

}  // namespace

Task<UnitResult<bool>> start_rip(UnitClient& client, DeviceAddr address, RipNames names,
                                 std::optional<std::uint32_t> lookup_match) {
  // A unit takes the upload on the endpoint of its other commands.
  CO_TRY_ASSIGN(const std::string endpoint, require_b_series(client, address));
  auto upload = upload_names(client, address, endpoint, names);
  const auto uploaded = co_await std::move(upload);
  if (uploaded) {
    co_return true;
  }
  const auto* refused = uploaded.error().as<CommandError::Http>();
  if (!refused || !lookup_match) {
    co_return std::unexpected(uploaded.error());
  }

  kLog.info("The unit refused newRip (HTTP {}); ripping lookup match {} instead.", refused->status,
            *lookup_match);
  CO_TRY_ASSIGN(const std::string cgi, require_b_series(client, address));
  auto rip = send_unit_request(std::nullopt, kUnitTimeout, client, address,
                               unit_url(cgi, fmt::format("rip&index={}", *lookup_match)),
                               kUnitReplyLimit, RetryPolicy::on_no_connection);
  CO_TRY(co_await std::move(rip));
  co_return false;
}

}  // namespace corvani::helix
