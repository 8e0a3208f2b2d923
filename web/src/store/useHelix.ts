import { effectScope, ref, shallowRef, watch, type InjectionKey } from 'vue';
import type { TrayShown } from '@/bridge/application';
import { messageOf } from '@/bridge/failure';
import { createHelixApi, type HelixApi } from '@/bridge/helixApi';
import { findShell as windowShell, type Shell } from '@/bridge/shell';
import { createWindowApi, type WindowApi } from '@/bridge/windowApi';
import { sdRoot } from './card/cardPaths';
import { createCardListing } from './card/listing';
import { createSaving } from './card/saving';
import { createFullscreen } from './fullscreen';
import { createGuard } from './guard';
import { createHelixLists } from './helixLists';
import { createHistory } from './history';
import { externalLinks } from './links';
import { createNotices } from './notices';
import { pageWide } from './pageWide';
import { createPlayback } from './playback';
import { createPrefs } from './prefs';
import { createCovers } from './pictures/covers';
import { createNowPlayingArt } from './pictures/nowPlayingArt';
import { pictureTint as decodeTint } from './pictures/tint';
import { createFavourites } from './radio/favourites';
import { createRadioLists } from './radio/radioLists';
import { createStationStart } from './radio/stationStart';
import { createSession } from './session';
import { followAppearance } from './theme';
import { createUnitLog } from './unitLog';
import { view } from './view';
import { createVolume } from './volume';

// The core writes the play to the history when the track changes; it is read a little after.
const HISTORY_AFTER_MS = 400;

export interface HelixOptions {
  findShell?: () => Shell | undefined;
  storage?: Storage;
  pictureTint?: (address: string) => Promise<string | null>;
}

/** The page's state: the session, what the unit holds, the notice and the preferences. */
export function createHelix({
  findShell = windowShell,
  storage,
  pictureTint = decodeTint,
}: HelixOptions = {}) {
  // The watchers that `start` installs belong to the store, not to the component that starts it.
  const scope = effectScope();
  const api = shallowRef<HelixApi | null>(null);
  const windowApi = shallowRef<WindowApi | null>(null);
  const session = createSession();
  const { status, online, isHelix, unitName, onRadio, unitKey } = session;
  const { say, ...notices } = createNotices();
  const guard = createGuard(api, unitName, say);
  const { vevidoz, succeeds } = guard;
  const prefs = createPrefs(storage);
  const volume = createVolume(
    () => status.value?.volume,
    (value) => void vevidoz((bridge) => bridge.setVolume(value)),
  );
  const lists = createHelixLists(guard);
  const card = createCardListing(status, online, guard);
  const saving = createSaving(guard, say);
  const covers = createCovers(api);
  const art = createNowPlayingArt(status, unitKey, guard, covers.webImage, pictureTint);
  const history = createHistory(guard);
  const radio = createRadioLists(guard);
  const station = createStationStart(status, isHelix, say);
  const favourites = createFavourites(status, session.stationIsFavourite, api, radio, say);
  const playback = createPlayback(status, onRadio, guard, station, say);
  const unitLog = createUnitLog(api, isHelix, () => session.snapshot.value.device?.host ?? null);
  const useFullscreen = createFullscreen(windowApi);
  followAppearance(() => prefs.value.appearance, windowApi);

  /** Another unit was found: what the page held of the last one would act on the wrong lists. */
  function forgetUnit() {
    lists.forget();
    card.forget();
    covers.forget();
    station.end();
    if (radio.forget() && status.value?.radio) void radio.radioTop();
  }

  function followUnit() {
    let lastUnit: string | null = null;
    // At once, so that no load of the new unit starts before the old one's lists are gone.
    watch(
      unitKey,
      (unit) => {
        if (unit === null) return;
        if (lastUnit !== null && unit !== lastUnit) forgetUnit();
        lastUnit = unit;
      },
      { flush: 'sync' },
    );
    watch(
      [online, isHelix, unitKey],
      () => {
        if (online.value && isHelix.value) void lists.loadSettings();
      },
      { immediate: true },
    );
    watch(
      [online, () => isHelix.value && status.value?.cdReady === true, unitKey],
      ([reached, discIn]) => {
        // A unit out of reach still holds its disc: the titles stay until it answers again.
        if (!reached && discIn) return;
        void lists.loadTracks(reached && discIn);
      },
      { immediate: true },
    );
    // One watcher for the card, the unit and the folder, so that a change of several lists once.
    watch(
      [() => online.value && status.value?.sdMounted === true, unitKey, card.path],
      ([cardIn]) => {
        // Going back to the top brings this watcher round again, which lists it.
        if (!cardIn && card.path.value !== sdRoot) card.path.value = sdRoot;
        else void card.refreshFiles();
      },
      { immediate: true },
    );
    let historyTimer: ReturnType<typeof setTimeout> | undefined;
    watch(
      () => (status.value?.playing ? status.value.track : false),
      () => {
        clearTimeout(historyTimer);
        historyTimer = setTimeout(() => void history.reload(), HISTORY_AFTER_MS);
      },
      { immediate: true },
    );
  }

  /**
   * Whether the desktop shows a tray to keep the window in: the shell says how it stands, and the
   * core tells of each change after that.
   */
  const trayShown = ref(true);
  function takeTray(answer: TrayShown) {
    if (typeof answer.tray === 'boolean') trayShown.value = answer.tray;
  }

  async function setKeepInTray(keep: boolean) {
    if (await succeeds((bridge) => bridge.setKeepInTray(keep))) prefs.value.keepInTray = keep;
  }

  /** The keys stay off unless the core could claim them. */
  async function setMediaKeys(enabled: boolean) {
    const claimed = await succeeds((bridge) => bridge.setMediaKeys(enabled));
    prefs.value.mediaKeys = enabled && claimed;
  }

  let started = false;

  /** Wires the bridge, the session's snapshots and the watchers; only the first call counts. */
  function start() {
    const shell = started ? undefined : findShell();
    if (!shell) return;
    started = true;
    const bridge = createHelixApi(shell);
    api.value = bridge;
    windowApi.value = createWindowApi(shell);
    // Subscribed before asking, so that no change between the two is missed.
    bridge.subscribe(session.take);
    void bridge.snapshot().then(session.take, () => undefined);
    // Subscribed first here too; an answer that comes after a change is dropped for it.
    let trayChanged = false;
    bridge.watchTray((shown) => {
      trayChanged = true;
      takeTray(shown);
    });
    void windowApi.value.isTrayShown().then(
      (tray) => trayChanged || takeTray({ tray }),
      () => undefined,
    );
    // The core keeps the window in the tray and leaves the media keys alone until told otherwise.
    if (!prefs.value.keepInTray) void setKeepInTray(false);
    if (prefs.value.mediaKeys) void setMediaKeys(true);
    scope.run(() => {
      followUnit();
      station.follow(onRadio);
      art.follow();
    });
  }

  return {
    start,
    api: view(api),
    snapshot: session.snapshot,
    told: session.told,
    status,
    online,
    isHelix,
    unitName,
    onRadio,
    stationIsFavourite: session.stationIsFavourite,
    volume: volume.volume,
    setVolume: volume.setVolume,
    ...notices,
    say,
    vevidoz,
    /** The guarded call, for commands that answer null: whether it worked. */
    succeeds,
    press: playback.press,
    playTrack: (index: number) => succeeds((bridge) => bridge.playTrack(index)),
    playFile: (path: string) => succeeds((bridge) => bridge.playFile(path)),
    pickZone: (zone: string) => succeeds((bridge) => bridge.pickZone(zone)),
    setSnippet: (seconds: number) => succeeds((bridge) => bridge.setSnippet(seconds)),
    setShuffle: (on: boolean) => succeeds((bridge) => bridge.setShuffle(on)),
    seek: (fraction: number) => succeeds((bridge) => bridge.seek(fraction)),
    rescan: () => succeeds((bridge) => bridge.rescan()),
    /** Gives null when the core took the address, else why it did not, for the form to show. */
    async connect(address: string): Promise<string | null> {
      if (!api.value) return 'The app is still starting.';
      try {
        await api.value.connect(address);
        return null;
      } catch (failure) {
        return messageOf(failure) ?? 'Could not connect.';
      }
    },
    tracks: lists.tracks,
    tracksFailed: lists.tracksFailed,
    /** Reads the disc's titles again, as when it went in. */
    reloadTracks: () =>
      lists.loadTracks(online.value && isHelix.value && status.value?.cdReady === true),
    settings: lists.settings,
    setSetting: lists.setSetting,
    path: card.path,
    files: card.files,
    filesLoading: card.filesLoading,
    filesFailed: card.filesFailed,
    refreshFiles: card.refreshFiles,
    saving: saving.saving,
    saveFile: saving.saveFile,
    saveFolder: saving.saveFolder,
    folderCover: covers.folderCover,
    albumCover: covers.albumCover,
    webImage: covers.webImage,
    artUrl: art.artUrl,
    artTint: art.artTint,
    history: history.history,
    clearHistory: history.clearHistory,
    radioItems: radio.radioItems,
    radioResults: radio.radioResults,
    radioLoading: radio.radioLoading,
    radioFailed: radio.radioFailed,
    radioRetry: radio.radioRetry,
    radioTop: radio.radioTop,
    radioBack: radio.radioBack,
    radioOpen: radio.radioOpen,
    radioSearch: async (text: string) => void (await radio.radioSearch(text)),
    radioAct: radio.radioAct,
    radioPlayListed: playback.radioPlayListed,
    radioPlay: playback.radioPlay,
    radioStarting: station.radioStarting,
    favouriteBusy: favourites.favouriteBusy,
    radioToggleFavourite: favourites.radioToggleFavourite,
    logTail: async () => (await api.value?.logTail().catch(() => undefined)) ?? [],
    hello: async () => (await api.value?.hello().catch(() => undefined)) ?? null,
    async unitInfo() {
      if (isHelix.value) return null;
      return (await api.value?.unitInfo().catch(() => undefined)) ?? null;
    },
    unitLog,
    setKeepInTray,
    trayShown: view(trayShown),
    setMediaKeys,
    prefs,
    externalLinks,
    /** Opens one of `externalLinks` in the system's browser. */
    openLink: (address: string) => void windowApi.value?.open(address).catch(() => undefined),
    /** Moves the window with the pointer while its button stays down. */
    startDragging: () => void windowApi.value?.startDragging().catch(() => undefined),
    useFullscreen,
  };
}

export type Helix = ReturnType<typeof createHelix>;

/** Lets a test give the components a store of its own. */
export const helixKey: InjectionKey<Helix> = Symbol('helix');

/** The page's one store, which every component shares. */
export const useHelix = pageWide(helixKey, () => createHelix(), 'The store');
