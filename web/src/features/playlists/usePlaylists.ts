import { computed, ref, shallowRef, watch, type Ref } from 'vue';
import type { LibraryItem } from '@/bridge/library';
import { createLatest } from '@/store/latest';
import type { Helix } from '@/store/useHelix';
import { matchesFilter, sortByName } from '../listing/names';

/** An entry of a playlist and its place there, which the filter does not change. */
export interface PlacedEntry {
  entry: LibraryItem;
  place: number;
}

/**
 * A B-series unit's playlists and presets, and the entries of the playlist opened. Making, taking
 * out and deleting run one at a time; a second meanwhile is ignored.
 */
export function usePlaylists({ vevidoz }: Pick<Helix, 'vevidoz'>, filter: Ref<string>) {
  const playlists = shallowRef<LibraryItem[]>([]);
  const presets = shallowRef<LibraryItem[]>([]);
  const opened = shallowRef<LibraryItem | null>(null);
  const entries = shallowRef<LibraryItem[]>([]);
  const renaming = ref<number | null>(null);
  const confirming = ref<number | null>(null);
  const making = ref(false);
  const newName = ref('');
  const busy = ref(false);
  // Until the first answer of each list, so that the view can tell "loading" from "empty".
  const playlistsRead = ref(false);
  const entriesRead = ref(false);
  // The last read of a list failed: what the unit holds is not known, so it is not called empty.
  const playlistsFailed = ref(false);
  const entriesFailed = ref(false);
  const presetsFailed = ref(false);
  // The presets are read again after a failed read: the view shows them as loading meanwhile.
  const presetsReadingAgain = ref(false);

  const playlistReads = createLatest();
  const presetReads = createLatest();
  // An answer for the playlist that was open before must not be shown under the one open now.
  const entryReads = createLatest();

  async function loadPlaylists() {
    const latest = playlistReads.begin();
    const answer = await vevidoz((api) => api.playlists());
    if (!latest()) return;
    playlists.value = sortByName(answer ?? []);
    playlistsFailed.value = !answer;
    playlistsRead.value = true;
  }

  async function loadPresets() {
    const latest = presetReads.begin();
    const answer = await vevidoz((api) => api.presets());
    if (!latest()) return;
    presets.value = answer ?? [];
    presetsFailed.value = !answer;
    presetsReadingAgain.value = false;
  }

  async function loadEntries() {
    const latest = entryReads.begin();
    const playlist = opened.value;
    const answer = playlist ? await vevidoz((api) => api.playlistTracks(playlist.id)) : [];
    if (!latest()) return;
    entries.value = answer ?? [];
    entriesFailed.value = !answer;
    entriesRead.value = true;
  }

  watch(opened, () => {
    filter.value = '';
    entries.value = [];
    entriesRead.value = entriesFailed.value = false;
    void loadEntries();
  });

  /** Reads a list whose reading failed once more, showing it as loading meanwhile. */
  function retryPlaylists() {
    playlistsRead.value = playlistsFailed.value = false;
    return loadPlaylists();
  }
  function retryEntries() {
    entriesRead.value = entriesFailed.value = false;
    return loadEntries();
  }
  function retryPresets() {
    presetsFailed.value = false;
    presetsReadingAgain.value = true;
    return loadPresets();
  }

  async function oneAtATime(work: () => Promise<void>) {
    if (busy.value) return;
    busy.value = true;
    try {
      await work();
    } finally {
      busy.value = false;
    }
  }

  const make = () =>
    oneAtATime(async () => {
      const name = newName.value.trim();
      if (name === '') return;
      if (!(await vevidoz((api) => api.newPlaylist(name)))) return;
      making.value = false;
      newName.value = '';
      await loadPlaylists();
    });

  /** Whatever the unit says, both lists are read again, to show them as they now stand. */
  const takeOut = ({ entry, place }: PlacedEntry) =>
    oneAtATime(async () => {
      const playlist = opened.value;
      if (!playlist) return;
      await vevidoz((api) => api.removeFromPlaylist(playlist.id, place, entry.id));
      await Promise.all([loadEntries(), loadPlaylists()]);
    });

  const remove = (playlist: LibraryItem) =>
    oneAtATime(async () => {
      await vevidoz((api) => api.deletePlaylist(playlist.id, playlist.name));
      confirming.value = null;
      await loadPlaylists();
    });

  function renamed(changed: boolean) {
    renaming.value = null;
    if (changed) void loadPlaylists();
  }

  /** An entry went into a playlist from its menu: that playlist's count, maybe its entries, moved. */
  function added(playlist: LibraryItem) {
    if (playlist.id === opened.value?.id) void loadEntries();
    void loadPlaylists();
  }

  const shownPlaylists = computed(() =>
    playlists.value.filter((playlist) => matchesFilter(filter.value, playlist.name)),
  );
  const shownEntries = computed<PlacedEntry[]>(() =>
    entries.value.flatMap((entry, place) =>
      matchesFilter(filter.value, entry.name, entry.artist) ? [{ entry, place }] : [],
    ),
  );
  const shownPresets = computed(() =>
    presets.value.filter(
      (preset) => preset.name !== '' && matchesFilter(filter.value, preset.name),
    ),
  );
  // Presets that could not be read are not known to be unnamed: their section says so.
  const presetsSection = computed(
    () => shownPresets.value.length > 0 || presetsFailed.value || presetsReadingAgain.value,
  );

  void loadPlaylists().then(loadPresets);

  return {
    playlists,
    presets,
    opened,
    entries,
    renaming,
    confirming,
    making,
    newName,
    busy,
    playlistsRead,
    entriesRead,
    playlistsFailed,
    entriesFailed,
    presetsReadingAgain,
    shownPlaylists,
    shownEntries,
    shownPresets,
    presetsSection,
    make,
    takeOut,
    remove,
    renamed,
    added,
    retryPlaylists,
    retryEntries,
    retryPresets,
  };
}
