#include "commands/usb.h"

#include "base/try.h"
#include "helix/client/senders.h"
#include "helix/reply.h"
#include "helix/unit_paths.h"

namespace corvani::commands {

Task<helix::UnitResult<std::vector<helix::FolderEntry>>> vevidoz_usb_folder(Unit unit,
                                                                            std::string path) {
  CO_TRY_ASSIGN(std::string folder, helix::check_usb_path(path));
  auto list = helix::send_cgi_path(unit.client(), unit.address, "listDir", std::move(folder),
                                   helix::RetryPolicy::on_no_answer);
  CO_TRY_ASSIGN(const std::string body, co_await std::move(list));
  CO_TRY_ASSIGN(const Json reply, helix::reply_json(body));
  if (!reply.is_array()) {
    co_return std::unexpected<helix::CommandError>(helix::CommandError::BadReply{});
  }
  std::vector<helix::FolderEntry> entries;
  for (const Json& element : reply.get_array()) {
    if (auto entry = helix::read_folder_entry(element)) {
      entries.push_back(*std::move(entry));
    }
  }
  co_return entries;
}

Task<helix::UnitResult<void>> vevidoz_usb_import(Unit unit, std::string path) {
  CO_TRY_ASSIGN(std::string checked, helix::check_usb_path(path));
  // A unit that took the request may have started importing although its answer was lost; a
  // second request would import it all again.
  auto import = helix::send_cgi_path(unit.client(), unit.address, "USBImport", std::move(checked),
                                     helix::RetryPolicy::on_no_connection);
  CO_TRY(co_await std::move(import));
  co_return helix::UnitResult<void>();
}

}  // namespace corvani::commands
