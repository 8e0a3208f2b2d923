/*
 * Gathers the commands that the page can call into one table, tying each name to the function that
 * carries it out. A row also says how the function runs, where its leading parameters come from,
 * and under which names and types the remaining ones are read. A command thus passes from its
 * name, through the reading of its arguments, to a function that knows nothing of the table. The
 * functions share state through what the rows hand them: the commands that choose a folder or a
 * file fill the SavePlaces that helix_download also asks for.
 */
#include "commands/table.h"

#include <cstdint>
#include <string>

#include "commands/album_art.h"
#include "commands/b_playback.h"
#include "commands/card.h"
#include "commands/card_download.h"
#include "commands/cd_rip.h"
#include "commands/connection.h"
#include "commands/controls.h"
#include "commands/disc_lookup.h"
#include "commands/helix_cd.h"
#include "commands/helix_settings.h"
#include "commands/library.h"
#include "commands/library_editing.h"
#include "commands/playlists.h"
#include "commands/presets.h"
#include "commands/radio.h"
#include "commands/save_places.h"
#include "commands/saving.h"
#include "commands/search_kind.h"
#include "commands/session.h"
#include "commands/unit.h"
#include "commands/unit_art.h"
#include "commands/unit_report.h"
#include "commands/usb.h"
#include "commands/web_images/picture_client.h"
#include "commands/web_images/web_image.h"
#include "helix/key_press.h"

namespace corvani::commands {

// A row lists its sources and arguments in the order of the function's parameters:
// helix_choose_file takes the dialogs, the places and then the name, and so does its row. When a
// signature changes, its row must change with it. The quoted names are what callers send and may
// differ from the C++ ones, as "fromSearch" does from `from_search`, so renaming one breaks its
// callers even though the code still compiles. A row gives either a plain type, such as
// std::uint32_t for an index, or a reader function where the value must be one of a set of names
// or has a form of its own.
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
      command<Runs::task, Wakes::yes>("helix_radio_top", helix_radio_top, kUnit),
      command<Runs::task, Wakes::yes>("helix_radio_open", helix_radio_open, kUnit,
                                      arg<std::uint32_t>("index")),
      command<Runs::task, Wakes::yes>("helix_radio_back", helix_radio_back, kUnit),
      command<Runs::task, Wakes::yes>("helix_radio_play_listed", helix_radio_play_listed, kUnit,
                                      arg<std::uint32_t>("index")),
      command<Runs::task>("helix_radio_search", helix_radio_search, kUnit,
                          arg<std::string>("text")),
      command<Runs::task, Wakes::yes>("helix_radio_act", helix_radio_act, kUnit,
                                      arg("act", radio_action_from_json),
                                      arg<std::uint32_t>("index")),

      // A Helix unit's SD card, and saving from it.
      command<Runs::task>("helix_files", helix_files, kUnit, arg<std::string>("path")),
      command<Runs::task, Wakes::yes>("helix_play_file", helix_play_file, kUnit,
                                      arg<std::string>("path")),
      command<Runs::task>("helix_download", helix_download, kSession, shared<SavePlaces>("places"),
                          arg<std::string>("path"), arg<std::string>("dest")),
      command<Runs::task>("helix_choose_folder", helix_choose_folder,
                          shared<shell::FileDialogs>("app"), shared<SavePlaces>("places")),
      command<Runs::task>("helix_choose_file", helix_choose_file, shared<shell::FileDialogs>("app"),
                          shared<SavePlaces>("places"), arg<std::string>("name")),

      // Pictures.
      command<Runs::task>("helix_art", helix_art, kUnit, arg<std::string>("path")),
      command<Runs::task>("web_image", web_image, kPictureClient, arg<std::string>("url")),

      // A B-series unit's library.
      command<Runs::task>("vevidoz_search", vevidoz_search, kUnit,
                          arg("kind", search_kind_from_json), arg<std::string>("text"),
                          arg<std::uint32_t>("offset"), arg<std::uint32_t>("count")),
      command<Runs::task>("vevidoz_artist_albums", vevidoz_artist_albums, kUnit,
                          arg<std::uint64_t>("artist")),
      command<Runs::task>("vevidoz_album_tracks", vevidoz_album_tracks, kUnit,
                          arg<std::uint64_t>("album")),

      // B-series playback.
      command<Runs::task, Wakes::yes>("vevidoz_play_item", vevidoz_play_item, kUnit,
                                      arg<std::uint64_t>("id")),
      command<Runs::task, Wakes::yes>("vevidoz_play_cd", vevidoz_play_cd, kUnit,
                                      arg<std::uint32_t>("track")),
      command<Runs::task, Wakes::yes>("vevidoz_queue", vevidoz_queue, kUnit,
                                      arg<std::uint64_t>("id")),
      command<Runs::task, Wakes::yes>("vevidoz_set_shuffle", vevidoz_set_shuffle, kUnit,
                                      arg<bool>("on")),
      command<Runs::task, Wakes::yes>("vevidoz_seek", vevidoz_seek, kUnit, arg<double>("fraction")),

      // Playlists.
      command<Runs::task>("vevidoz_playlists", vevidoz_playlists, kUnit),
      command<Runs::task>("vevidoz_playlist_tracks", vevidoz_playlist_tracks, kUnit,
                          arg<std::uint64_t>("playlist")),
      command<Runs::task>("vevidoz_new_playlist", vevidoz_new_playlist, kUnit,
                          arg<std::string>("name")),
      command<Runs::task>("vevidoz_add_to_playlist", vevidoz_add_to_playlist, kUnit,
                          arg<std::uint64_t>("id"), arg<std::uint64_t>("playlist")),
      command<Runs::task>("vevidoz_remove_from_playlist", vevidoz_remove_from_playlist, kUnit,
                          arg<std::uint64_t>("playlist"), arg<std::uint32_t>("place"),
                          arg<std::uint64_t>("track")),
      command<Runs::task>("vevidoz_delete_playlist", vevidoz_delete_playlist, kUnit,
                          arg<std::uint64_t>("playlist"), arg<std::string>("name")),
      command<Runs::task>("vevidoz_play_playlist_from", vevidoz_play_playlist_from, kUnit,
                          arg<std::uint64_t>("playlist"), arg<std::uint64_t>("track")),

      // Presets.
      command<Runs::task>("vevidoz_presets", vevidoz_presets, kUnit),
      command<Runs::task>("vevidoz_save_preset", vevidoz_save_preset, kUnit,
                          arg<bool>("fromSearch"), arg<std::uint32_t>("index"),
                          arg<std::uint32_t>("slot")),

      // Editing the library.
      command<Runs::task>("vevidoz_rename", vevidoz_rename, kUnit, arg<std::uint64_t>("id"),
                          arg<std::string>("name")),
      command<Runs::task>("vevidoz_move_album", vevidoz_move_album, kUnit,
                          arg<std::uint64_t>("album"), arg<std::string>("artist")),
      command<Runs::task>("vevidoz_delete_item", vevidoz_delete_item, kUnit,
                          arg<std::uint64_t>("id"), arg<std::string>("name")),
      command<Runs::task>("vevidoz_album_art", vevidoz_album_art, kUnit,
                          arg<std::uint64_t>("album")),
      command<Runs::task>("vevidoz_set_album_art", vevidoz_set_album_art, kUnit,
                          arg<std::uint64_t>("album"), arg<std::string>("url")),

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
  // The table is a local static: the first call builds it, the language lets only one thread do so
  // while others wait, and later calls give the same constant object, so the reference can be
  // kept. As an example of a row at work, helix_radio_act with the act "addResult" and the index 2
  // has its act read by radio_action_from_json as RadioAction::add_result. The function then asks
  // a Helix unit for "addSearchResult?station=2", while a B-series unit gets no request and the
  // caller gets a refusal.
  return table;
}

}  // namespace corvani::commands
