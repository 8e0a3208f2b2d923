import type { Play, TrayShown, UpdateOffer } from './application';
import type {
  DiscMatch,
  FolderEntry,
  LibraryItem,
  RipRequest,
  RipStarted,
  SearchKind,
  UnitInfo,
} from './library';
import type {
  FileEntry,
  JsonValue,
  KeyPress,
  RadioAction,
  RadioEntry,
  SessionSnapshot,
  UnitSetting,
} from './records';

type None = Record<string, never>;

/** Every command of the core: the arguments it reads by key, and what it answers. */
export interface Commands {
  helix_rescan: [None, null];
  helix_snapshot: [None, SessionSnapshot];
  helix_connect: [{ address: string }, null];
  helix_hello: [None, string | null];
  helix_press: [{ key: KeyPress }, null];
  helix_set_volume: [{ volume: number }, null];
  helix_pick_zone: [{ zone: string }, null];
  helix_settings: [None, UnitSetting[]];
  helix_set_setting: [{ key: string; value: number }, UnitSetting[]];
  helix_tracks: [None, string[]];
  helix_play_track: [{ index: number }, null];
  helix_set_snippet: [{ seconds: number }, null];
  helix_radio_top: [None, RadioEntry[]];
  helix_radio_open: [{ index: number }, RadioEntry[]];
  helix_radio_back: [None, RadioEntry[]];
  helix_radio_play_listed: [{ index: number }, null];
  helix_radio_search: [{ text: string }, RadioEntry[]];
  helix_radio_act: [{ act: RadioAction; index: number }, null];
  helix_files: [{ path: string }, FileEntry[]];
  helix_play_file: [{ path: string }, null];
  /** Answers the number of bytes written. */
  helix_download: [{ path: string; dest: string }, number];
  /** Answers the folder picked, or null when the user picked none. */
  helix_choose_folder: [None, string | null];
  helix_choose_file: [{ name: string }, string | null];
  helix_art: [{ path: string }, ArrayBuffer];
  web_image: [{ url: string }, ArrayBuffer];
  vevidoz_search: [
    { kind: SearchKind; text: string; offset: number; count: number },
    LibraryItem[],
  ];
  vevidoz_artist_albums: [{ artist: number }, LibraryItem[]];
  vevidoz_album_tracks: [{ album: number }, LibraryItem[]];
  vevidoz_play_item: [{ id: number }, null];
  vevidoz_play_cd: [{ track: number }, null];
  vevidoz_queue: [{ id: number }, null];
  vevidoz_set_shuffle: [{ on: boolean }, null];
  vevidoz_seek: [{ fraction: number }, null];
  vevidoz_playlists: [None, LibraryItem[]];
  vevidoz_playlist_tracks: [{ playlist: number }, LibraryItem[]];
  vevidoz_new_playlist: [{ name: string }, LibraryItem];
  vevidoz_add_to_playlist: [{ id: number; playlist: number }, null];
  vevidoz_remove_from_playlist: [{ playlist: number; place: number; track: number }, null];
  vevidoz_delete_playlist: [{ playlist: number; name: string }, null];
  vevidoz_play_playlist_from: [{ playlist: number; track: number }, null];
  vevidoz_presets: [None, LibraryItem[]];
  vevidoz_save_preset: [{ fromSearch: boolean; index: number; slot: number }, null];
  vevidoz_rename: [{ id: number; name: string }, null];
  vevidoz_move_album: [{ album: number; artist: string }, null];
  vevidoz_delete_item: [{ id: number; name: string }, null];
  vevidoz_album_art: [{ album: number }, ArrayBuffer];
  vevidoz_set_album_art: [{ album: number; url: string }, null];
  vevidoz_rip: [{ rip: RipRequest }, RipStarted];
  /** The unit's own lookup of the disc, as it sent it. */
  vevidoz_cd_matches: [None, JsonValue];
  vevidoz_disc_lookup: [None, DiscMatch[]];
  vevidoz_usb_folder: [{ path: string }, FolderEntry[]];
  vevidoz_usb_import: [{ path: string }, null];
  vevidoz_unit_info: [None, UnitInfo];
  vevidoz_unit_log: [None, string[]];
  vevidoz_rescan_disk: [None, null];
  helix_media_keys: [{ enabled: boolean }, null];
  /** Without a limit the core's own applies. */
  helix_history: [{ limit?: number | null }, Play[]];
  helix_clear_history: [None, null];
  app_check_update: [None, UpdateOffer | null];
  /** Answers nothing when it works: the application restarts. */
  app_install_update: [None, null];
  app_update_stalled: [None, string | null];
  app_updates_enabled: [None, boolean];
  app_keep_in_tray: [{ keep: boolean }, null];
  app_log_tail: [None, string[]];
}

/** What the shell itself does for the page, asked for like a command. */
export interface ShellOperations {
  /** Refused unless the address is one of the application's own links. */
  'shell:open': [{ address: string }, null];
  /** Null follows the system. */
  'shell:set_theme': [{ theme: 'light' | 'dark' | null }, null];
  'shell:is_full_screen': [None, boolean];
  /** Without a tray, closing the window quits. */
  'shell:is_tray_shown': [None, boolean];
  /** Moves the window with the pointer while its button stays down. */
  'shell:start_dragging': [None, null];
}

/** The events of the core, with their payloads. */
export interface Events {
  'helix:state': SessionSnapshot;
  /** The desktop's tray has come or gone. */
  'app:tray': TrayShown;
}

export type CommandName = keyof Commands;
export type ArgsOf<Name extends keyof (Commands & ShellOperations)> = (Commands &
  ShellOperations)[Name][0];
export type AnswerOf<Name extends keyof (Commands & ShellOperations)> = (Commands &
  ShellOperations)[Name][1];
