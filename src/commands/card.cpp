/*
 * Lists a folder of the card or plays a path from it. Both commands first make sure of the unit's
 * family, then check the path, and send only the checked form, percent-encoded.
 */
#include "commands/card.h"

#include "base/try.h"
#include "commands/unit_requests.h"
#include "helix/client/family.h"
#include "helix/query_text.h"
#include "helix/reply.h"
#include "helix/unit_paths.h"

namespace corvani::commands {

Task<helix::UnitResult<std::vector<helix::FileEntry>>> helix_files(Unit unit, std::string path) {
  CO_TRY(helix::require_helix(unit.client(), unit.address));
  CO_TRY_ASSIGN(const std::string folder, helix::check_card_path(path));
  CO_TRY_ASSIGN(const std::string body,
                co_await unit_get(unit, "getFiles?path=" + helix::percent_encode(folder),
                                  helix::RetryPolicy::on_no_answer));
  co_return helix::read_list_reply(body, helix::read_file_entry);
}

Task<helix::UnitResult<void>> helix_play_file(Unit unit, std::string path) {
  CO_TRY(helix::require_helix(unit.client(), unit.address));
  CO_TRY_ASSIGN(const std::string file, helix::check_card_path(path));
  // Encoding keeps a "&" or "#" in a file's name from ending the value early. The policy is
  // narrower than for listing, since a repeat could start the file again.
  co_return co_await unit_act(unit, "playFile?path=" + helix::percent_encode(file),
                              helix::RetryPolicy::on_no_connection);
}

}  // namespace corvani::commands
