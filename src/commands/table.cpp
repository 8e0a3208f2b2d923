#include "commands/table.h"

#include <cstdint>
#include <string>

#include "commands/cd_rip.h"
#include "commands/connection.h"
#include "commands/controls.h"
#include "commands/disc_lookup.h"
#include "commands/helix_cd.h"
#include "commands/helix_settings.h"
#include "commands/session.h"
#include "commands/unit.h"
#include "commands/unit_report.h"
#include "commands/usb.h"
#include "helix/key_press.h"

namespace corvani::commands {

const CommandTable& unit_commands() {
  static const CommandTable table{
      // The session.
      command<Runs::caller>("helix_rescan", helix_rescan, kSession),
      command<Runs::caller>("helix_snapshot", helix_snapshot, kSession),

      // The connection, the keys, the volume and the zone.
      command<Runs::task>("helix_connect", helix_connect, kSession, arg<std::string>("address")),
      command<Runs::task>("helix_hello", helix_hello, kUnit),
      command<Runs::task, Wakes::yes>("helix_press", helix_press, kUnit,
                                      arg("key", helix::key_press_from_json)),
      command<Runs::task, Wakes::yes>("helix_set_volume", helix_set_volume, kUnit,
                                      arg<std::uint8_t>("volume")),
      command<Runs::task, Wakes::yes>("helix_pick_zone", helix_pick_zone, kUnit,
                                      arg<std::string>("zone")),

      // A Helix unit's settings and CD.
      command<Runs::task>("helix_settings", helix_settings, kUnit),
      command<Runs::task>("helix_set_setting", helix_set_setting, kUnit, arg<std::string>("key"),
                          arg<double>("value")),
      command<Runs::task>("helix_tracks", helix_tracks, kUnit),
      command<Runs::task, Wakes::yes>("helix_play_track", helix_play_track, kUnit,
                                      arg<std::uint32_t>("index")),
      command<Runs::task, Wakes::yes>("helix_set_snippet", helix_set_snippet, kUnit,
                                      arg<std::uint32_t>("seconds")),

      // Radio.

      // A Helix unit's SD card, and saving from it.

      // Pictures.

      // A B-series unit's library.

      // B-series playback.

      // Playlists.

      // Presets.

      // Editing the library.

      // Ripping a CD.
      command<Runs::task, Wakes::yes>("vevidoz_rip", vevidoz_rip, kUnit,
                                      arg("rip", rip_request_from_json)),
      command<Runs::task>("vevidoz_cd_matches", vevidoz_cd_matches, kUnit),

      // Looking a disc up.
      command<Runs::task>("vevidoz_disc_lookup", vevidoz_disc_lookup, kUnit, kWebServices),

      // USB import and the unit's information, log and disk.
      command<Runs::task>("vevidoz_usb_folder", vevidoz_usb_folder, kUnit,
                          arg<std::string>("path")),
      command<Runs::task>("vevidoz_usb_import", vevidoz_usb_import, kUnit,
                          arg<std::string>("path")),
      command<Runs::task>("vevidoz_unit_info", vevidoz_unit_info, kUnit),
      command<Runs::task>("vevidoz_unit_log", vevidoz_unit_log, kUnit),
      command<Runs::task>("vevidoz_rescan_disk", vevidoz_rescan_disk, kUnit),
  };
  return table;
}

}  // namespace corvani::commands
