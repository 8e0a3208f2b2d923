#include "commands/connection.h"

#include <cstdint>
#include <string_view>

#include <fmt/format.h>

#include "base/async/name_lookup.h"
#include "base/async/sleep.h"
#include "base/log.h"
#include "base/text.h"
#include "helix/client/probe.h"
#include "helix/discovery/hello.h"

namespace corvani::commands {
namespace {

using helix::CommandError;

constexpr Log kLog("corvani_lib::commands");

constexpr Duration kProbeTimeout = 3s;
// A unit that is busy, or whose network has just woken, may miss the first probe.
constexpr Duration kSecondProbePause = 250ms;

// None, or Some("text") with the quote, the backslash and control characters escaped: a unit's
// reply is outside input, and a line break in it would start a line of the log of its own.
std::string debug_form(const std::optional<std::string>& text) {
  if (!text) {
    return "None";
  }
  std::string form = "Some(\"";
  std::string_view rest = *text;
  while (!rest.empty()) {
    const char32_t character = pop_character(rest);
    if (character == U'"' || character == U'\\') {
      form += '\\';
      append_character(form, character);
    } else if (character == U'\n') {
      form += "\\n";
    } else if (character == U'\r') {
      form += "\\r";
    } else if (character == U'\t') {
      form += "\\t";
    } else if (is_control(character)) {
      form += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(character));
    } else {
      append_character(form, character);
    }
  }
  return form + "\")";
}

}  // namespace

Task<helix::UnitResult<void>> helix_connect(helix::SessionShared& session, std::string address) {
  const auto parsed = helix::parse_unit_address(address);
  if (!parsed) {
    co_return std::unexpected<CommandError>(CommandError::BadAddress{parsed.error()});
  }
  // The address may be a unit that Corvani was talking to a moment ago: start afresh.
  session.client().reset_http_client();
  auto status = co_await helix::probe_status(session.client(), *parsed, kProbeTimeout);
  if (!status && status.error().unit_did_not_answer()) {
    co_await sleep_for(kSecondProbePause);
    status = co_await helix::probe_status(session.client(), *parsed, kProbeTimeout);
  }
  if (!status) {
    co_return std::unexpected(std::move(status).error());
  }
  session.request_connect({*parsed, *std::move(status)});
  co_return helix::UnitResult<void>();
}

Task<helix::UnitResult<std::optional<std::string>>> helix_hello(Unit unit) {
  std::optional<std::string> answer;
  const auto addresses = co_await ipv4_addresses_of(unit.address.host);
  if (!addresses.empty()) {
    const std::vector<helix::Ipv4Endpoint> target{{addresses.front(), helix::kHelloPort}};
    const auto replies =
        co_await helix::hello_round(target, unit.session->config().timings.search.hello);
    if (!replies.empty()) {
      answer = replies.front().text;
    }
  }
  kLog.info("The unit answered Hello: {}", debug_form(answer));
  co_return answer;
}

}  // namespace corvani::commands
