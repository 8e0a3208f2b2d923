/*
 * Gets the disc id from the unit and looks it up on the web. The status is tried first, and the
 * unit is asked outright only when that holds no id. Whichever way the id came, it must pass
 * valid_disc_id before it leaves for the web services.
 */
#include "commands/disc_lookup.h"

#include "base/text.h"
#include "base/try.h"
#include "helix/client/probe.h"
#include "helix/client/senders.h"

namespace corvani::commands {
namespace {

// Newer firmware tells the disc id in its status, which saves a request.
std::string disc_id_of_status(const helix::UnitStatus& status) {
  // A missing "discid" and one that isn't a text both come out empty, which sends the lookup on to
  // "getDiscid".
  return std::string(trim(if_string(member(status.raw, "discid")).value_or("")));
}

}  // namespace

std::expected<WebServices, std::string> WebServicesParameter::read(
    const Invocation& invocation) const {
  const auto services =
      invocation.context.state ? invocation.context.state->find<WebServices>() : nullptr;
  return services ? *services : configured_web_services();
}

std::string disc_id_of_reply(std::string_view body) {
  const std::string text = to_valid_utf8(body);
  // A JSON text gives its contents. Anything else falls through to the plain reading below, so a
  // bare 123, which is valid JSON but no text, still comes out as "123".
  if (const auto value = parse_json(text)) {
    if (const auto id = trim(if_string(&*value).value_or("")); !id.empty()) {
      return std::string(id);
    }
  }
  std::string_view id = trim(text);
  while (id.starts_with('"')) {
    id.remove_prefix(1);
  }
  while (id.ends_with('"')) {
    id.remove_suffix(1);
  }
  return std::string(id);
}

Task<helix::UnitResult<std::vector<DiscMatch>>> vevidoz_disc_lookup(Unit unit,
                                                                    WebServices services) {
  auto fetch = helix::fetch_status(unit.client(), unit.address);
  CO_TRY_ASSIGN(const helix::UnitStatus status, co_await std::move(fetch));
  std::string disc_id = disc_id_of_status(status);
  if (disc_id.empty()) {
    auto ask = helix::send_cgi_command(unit.client(), unit.address, "getDiscid",
                                       helix::RetryPolicy::on_no_answer);
    CO_TRY_ASSIGN(const std::string body, co_await std::move(ask));
    disc_id = disc_id_of_reply(body);
  }
  // An empty or malformed id is answered with no matches rather than an error, and the web isn't
  // asked.
  if (!valid_disc_id(disc_id)) {
    co_return std::vector<DiscMatch>{};
  }
  auto lookup = look_up_disc(std::move(services), std::move(disc_id));
  co_return co_await std::move(lookup);
}

}  // namespace corvani::commands
