#include "commands/table.h"

#include <cstdint>
#include <string>

#include "commands/connection.h"
#include "commands/controls.h"
#include "commands/helix_cd.h"
#include "commands/helix_settings.h"
#include "commands/session.h"
#include "commands/unit.h"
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

      // Looking a disc up.

      // USB import and the unit's information, log and disk.
  };
  return table;
}

}  // namespace corvani::commands
