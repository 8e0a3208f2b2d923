/*
 * Lists the application's own small commands and joins them with those of the other parts into one
 * table. A row added to `app_commands` reaches the full table by itself.
 */
#include "app/app_commands.h"

#include "app/history/commands.h"
#include "app/keep_in_tray.h"
#include "app/log_tail.h"
#include "app/media_keys.h"
#include "app/updates/commands.h"
#include "commands/table.h"

namespace corvani::app {

const commands::CommandTable& app_commands() {
  using commands::Runs;
  // Built at the first call and kept, so a table that needs it during its own setup finds it
  // ready, whatever the order of the files.
  static const commands::CommandTable table{
      commands::command<Runs::caller>("helix_media_keys", helix_media_keys,
                                      commands::shared<MediaKeys>("app"),
                                      commands::arg<bool>("enabled")),
      commands::command<Runs::caller>("app_keep_in_tray", app_keep_in_tray,
                                      commands::shared<KeepInTray>("close"),
                                      commands::arg<bool>("keep")),
      commands::command<Runs::caller>("app_log_tail", app_log_tail),
  };
  return table;
}

const commands::CommandTable& command_table() {
  static const commands::CommandTable table = [] {
    commands::CommandTable all;
    for (const auto* rows :
         {&commands::unit_commands(), &history_commands(), &update_commands(), &app_commands()}) {
      // Copies the rows in the order of the tables above, without looking for names that occur
      // twice.
      all.insert(all.end(), rows->begin(), rows->end());
    }
    return all;
  }();
  return table;
}

}  // namespace corvani::app
