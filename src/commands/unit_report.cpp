/*
 * Asks a B-series unit over its CGI commands for its details and its debug log, and starts a
 * rescan of its disk. Each task sends through the unit's client and ends early with the first
 * error it meets. The rescan first reads the unit's status and refuses on what that says, so its
 * order of steps matters.
 */
#include "commands/unit_report.h"

#include "base/text.h"
#include "base/try.h"
#include "helix/client/family.h"
#include "helix/client/probe.h"
#include "helix/client/senders.h"
#include "helix/reply.h"

namespace corvani::commands {
namespace {

// The unit hands out its log a round at a time, and a long one would keep it busy.
constexpr int kLogRounds = 10;
constexpr std::size_t kLogLines = 200;

// A key that is missing or holds no text gives an empty string, which the callers read as nothing
// going on.
std::string raw_text(const helix::UnitStatus& status, std::string_view key) {
  return std::string(trim(if_string(member(status.raw, key)).value_or("")));
}

}  // namespace

Task<helix::UnitResult<helix::UnitInfo>> vevidoz_unit_info(Unit unit) {
  auto ask = helix::send_cgi_command(unit.client(), unit.address, "getWebInfo",
                                     helix::RetryPolicy::on_no_answer);
  CO_TRY_ASSIGN(const std::string body, co_await std::move(ask));
  co_return helix::read_reply(body, helix::parse_unit_info);
}

// Collects rounds until one comes back empty or the limit is reached. A reply that isn't an array
// fails the whole call, and the lines of earlier rounds go with it.
Task<helix::UnitResult<std::vector<std::string>>> vevidoz_unit_log(Unit unit) {
  std::vector<std::string> lines;
  for (int round = 0; round < kLogRounds; ++round) {
    auto ask = helix::send_cgi_command(unit.client(), unit.address, "getWebDebug",
                                       helix::RetryPolicy::on_no_answer);
    CO_TRY_ASSIGN(const std::string body, co_await std::move(ask));
    CO_TRY_ASSIGN(const Json reply, helix::reply_json(body));
    if (!reply.is_array()) {
      co_return std::unexpected<helix::CommandError>(helix::CommandError::BadReply{});
    }
    auto more = helix::value_lines(reply.get_array());
    if (more.empty()) {
      break;
    }
    lines.insert(lines.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
  }
  // New rounds are appended, so the surplus is cut from the front: of 450 lines the first 250 go.
  if (lines.size() > kLogLines) {
    lines.erase(lines.begin(), lines.end() - kLogLines);
  }
  co_return lines;
}

Task<helix::UnitResult<void>> vevidoz_rescan_disk(Unit unit) {
  CO_TRY(helix::require_b_series(unit.client(), unit.address));
  auto fetch = helix::fetch_status(unit.client(), unit.address);
  CO_TRY_ASSIGN(const helix::UnitStatus status, co_await std::move(fetch));
  // Any text with "rip" in it counts, so "Ripping" is refused too.
  if (to_lower(raw_text(status, "cdstatus")).find("rip") != std::string::npos) {
    co_return helix::invalid("Wait for the rip to finish before rescanning the disk.");
  }
  if (const std::string busy = raw_text(status, "background");
      !busy.empty() && !equals_ignoring_ascii_case(busy, "idle")) {
    co_return helix::invalid("The Vevidoz is busy: {}. Try again when it's finished.", busy);
  }
  // Sent again only if no connection came about, because a unit whose answer was lost may already
  // be scanning.
  auto scan = helix::send_cgi_command(unit.client(), unit.address, "scanDisk",
                                      helix::RetryPolicy::on_no_connection);
  CO_TRY(co_await std::move(scan));
  co_return helix::UnitResult<void>();
}

}  // namespace corvani::commands
