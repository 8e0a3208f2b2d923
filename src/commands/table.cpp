#include "commands/table.h"

#include "commands/session.h"
#include "commands/unit.h"

namespace corvani::commands {

const CommandTable& unit_commands() {
  static const CommandTable table{
      // The session.
      command<Runs::caller>("helix_rescan", helix_rescan, kSession),
      command<Runs::caller>("helix_snapshot", helix_snapshot, kSession),

      // The connection, the keys, the volume and the zone.

      // A Helix unit's settings and CD.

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
