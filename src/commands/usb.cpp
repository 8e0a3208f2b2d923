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
  co_return helix::read_list_reply(body, helix::read_folder_entry);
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
