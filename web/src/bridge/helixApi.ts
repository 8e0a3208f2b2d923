import type { TrayShown } from './application';
import type { ArgsOf, CommandName } from './commands';
import type { RipRequest, SearchKind } from './library';
import { createPictureCache } from './pictureCache';
import { pictureOf } from './pictureType';
import type { KeyPress, RadioAction, SessionSnapshot } from './records';
import { invoke, listen, type Shell } from './shell';

const WEB_PICTURES_HELD = 300;

/**
 * One method for each command of the core. Each resolves with the command's answer and rejects
 * with its failure unchanged: a unit's {code, message}, or a plain text.
 */
export function createHelixApi(shell: Shell) {
  const call = <Name extends CommandName>(name: Name, args: ArgsOf<Name>) =>
    invoke(shell, name, args);
  const none = {};
  const webPictures = createPictureCache({ limit: WEB_PICTURES_HELD, keepFailures: false });

  return {
    snapshot: () => call('helix_snapshot', none),
    subscribe: (handler: (snapshot: SessionSnapshot) => void) =>
      listen(shell, 'helix:state', handler),
    watchTray: (handler: (shown: TrayShown) => void) => listen(shell, 'app:tray', handler),
    rescan: () => call('helix_rescan', none),
    connect: (address: string) => call('helix_connect', { address }),
    press: (key: KeyPress) => call('helix_press', { key }),
    setVolume: (volume: number) => call('helix_set_volume', { volume }),
    setSnippet: (seconds: number) => call('helix_set_snippet', { seconds }),
    pickZone: (zone: string) => call('helix_pick_zone', { zone }),
    tracks: () => call('helix_tracks', none),
    playTrack: (index: number) => call('helix_play_track', { index }),
    files: (path: string) => call('helix_files', { path }),
    playFile: (path: string) => call('helix_play_file', { path }),
    chooseFile: (name: string) => call('helix_choose_file', { name }),
    chooseFolder: () => call('helix_choose_folder', none),
    download: (path: string, dest: string) => call('helix_download', { path, dest }),
    settings: () => call('helix_settings', none),
    setSetting: (key: string, value: number) => call('helix_set_setting', { key, value }),
    art: async (path: string) => pictureOf(await call('helix_art', { path })),
    /**
     * A page-local address of the picture, which the bridge keeps for the next asker. A picture
     * not held yet is fetched through `queue` when one is given, which may hold it back or drop it.
     */
    webImage: (url: string, queue?: <T>(work: () => Promise<T>) => Promise<T>) =>
      webPictures.get(url, () => {
        const fetch = async () => pictureOf(await call('web_image', { url }));
        return queue ? queue(fetch) : fetch();
      }),
    radioTop: () => call('helix_radio_top', none),
    radioOpen: (index: number) => call('helix_radio_open', { index }),
    radioPlayListed: (index: number) => call('helix_radio_play_listed', { index }),
    radioBack: () => call('helix_radio_back', none),
    radioSearch: (text: string) => call('helix_radio_search', { text }),
    radioAct: (act: RadioAction, index: number) => call('helix_radio_act', { act, index }),
    search: (kind: SearchKind, text: string, offset: number, count: number) =>
      call('vevidoz_search', { kind, text, offset, count }),
    artistAlbums: (artist: number) => call('vevidoz_artist_albums', { artist }),
    albumTracks: (album: number) => call('vevidoz_album_tracks', { album }),
    playlists: () => call('vevidoz_playlists', none),
    playlistTracks: (playlist: number) => call('vevidoz_playlist_tracks', { playlist }),
    presets: () => call('vevidoz_presets', none),
    savePreset: (fromSearch: boolean, index: number, slot: number) =>
      call('vevidoz_save_preset', { fromSearch, index, slot }),
    playItem: (id: number) => call('vevidoz_play_item', { id }),
    playCd: (track: number) => call('vevidoz_play_cd', { track }),
    cdMatches: () => call('vevidoz_cd_matches', none),
    discLookup: () => call('vevidoz_disc_lookup', none),
    rip: (rip: RipRequest) => call('vevidoz_rip', { rip }),
    rename: (id: number, name: string) => call('vevidoz_rename', { id, name }),
    moveAlbum: (album: number, artist: string) => call('vevidoz_move_album', { album, artist }),
    playPlaylistFrom: (playlist: number, track: number) =>
      call('vevidoz_play_playlist_from', { playlist, track }),
    addToPlaylist: (id: number, playlist: number) =>
      call('vevidoz_add_to_playlist', { id, playlist }),
    newPlaylist: (name: string) => call('vevidoz_new_playlist', { name }),
    removeFromPlaylist: (playlist: number, place: number, track: number) =>
      call('vevidoz_remove_from_playlist', { playlist, place, track }),
    deletePlaylist: (playlist: number, name: string) =>
      call('vevidoz_delete_playlist', { playlist, name }),
    deleteItem: (id: number, name: string) => call('vevidoz_delete_item', { id, name }),
    queue: (id: number) => call('vevidoz_queue', { id }),
    albumArt: async (album: number) => pictureOf(await call('vevidoz_album_art', { album })),
    setAlbumArt: (album: number, url: string) => call('vevidoz_set_album_art', { album, url }),
    unitInfo: () => call('vevidoz_unit_info', none),
    rescanDisk: () => call('vevidoz_rescan_disk', none),
    usbFolder: (path: string) => call('vevidoz_usb_folder', { path }),
    usbImport: (path: string) => call('vevidoz_usb_import', { path }),
    unitLog: () => call('vevidoz_unit_log', none),
    setShuffle: (on: boolean) => call('vevidoz_set_shuffle', { on }),
    seek: (fraction: number) => call('vevidoz_seek', { fraction }),
    history: () => call('helix_history', none),
    clearHistory: () => call('helix_clear_history', none),
    setMediaKeys: (enabled: boolean) => call('helix_media_keys', { enabled }),
    setKeepInTray: (keep: boolean) => call('app_keep_in_tray', { keep }),
    logTail: () => call('app_log_tail', none),
    hello: () => call('helix_hello', none),
  };
}

export type HelixApi = ReturnType<typeof createHelixApi>;
