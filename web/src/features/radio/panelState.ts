import { computed, onScopeDispose, reactive, ref, shallowRef, watch } from 'vue';
import type { LibraryItem } from '@/bridge/library';
import type { RadioEntry } from '@/bridge/records';
import type { Helix } from '@/store/useHelix';

export type RadioTab = 'favourites' | 'presets' | 'browse' | 'search';

/** A station of the listing or of the search results, whose preset picker is open. */
export interface PickerFor {
  fromSearch: boolean;
  position: number;
}

// Long enough to find the button again, short enough that a stray click later removes nothing.
const ARMED_MS = 3000;

/** The titles of the directory's folders opened so far, from the top down. */
export function breadcrumbTitles(breadcrumbs: string | null | undefined): string[] {
  return (breadcrumbs ?? '')
    .split('>')
    .map((title) => title.trim())
    .filter(Boolean);
}

/**
 * The Radio section: the station directory, its search, and the unit's own short list (a Helix
 * unit's favourites, a B-series unit's presets). Where the directory stands is the unit's; the
 * panel shows the listing that the last command answered.
 */
export function createRadioPanel(helix: Helix) {
  const { status, isHelix, vevidoz, succeeds, say, radioItems, radioResults } = helix;
  const favourites = computed(() => status.value?.favourites ?? []);
  const tab = ref<RadioTab>(
    isHelix.value ? (favourites.value.length > 0 ? 'favourites' : 'browse') : 'presets',
  );
  const tabs = computed(() => [
    ...(isHelix.value
      ? [{ id: 'favourites' as const, name: 'Favourites' }]
      : [{ id: 'presets' as const, name: 'Presets' }]),
    { id: 'browse' as const, name: 'Browse' },
    { id: 'search' as const, name: 'Search' },
  ]);
  const presets = shallowRef<LibraryItem[]>([]);
  const presetsLoaded = ref(false);
  // The last read of the presets failed: the unit's slots are not known to be empty.
  const presetsFailed = ref(false);
  const picker = ref<PickerFor | null>(null);
  const armed = ref<number | null>(null);
  const failedLogos = reactive(new Set<string>());
  let disarm: ReturnType<typeof setTimeout> | undefined;

  const titles = computed(() => breadcrumbTitles(status.value?.breadcrumbs));
  const atTop = computed(() => titles.value.length <= 1);
  const namedPresets = computed(() => presets.value.some((preset) => preset.name !== ''));
  const isPlaying = (entry: { name: string }) => status.value?.station === entry.name;
  const pickerOpenFor = (fromSearch: boolean, position: number) =>
    picker.value?.fromSearch === fromSearch && picker.value.position === position;
  // A Helix unit adds a station that is a favourite already a second time.
  const canAdd = (entry: RadioEntry) =>
    entry.kind === 'station' &&
    !(isHelix.value && favourites.value.some((favourite) => favourite.name === entry.name));
  const showsLogo = (entry: { logo: string | null }) =>
    !!entry.logo && !failedLogos.has(entry.logo);

  async function readPresets() {
    const answer = await vevidoz((api) => api.presets());
    presets.value = answer ?? [];
    presetsFailed.value = !answer;
    presetsLoaded.value = true;
  }

  /** Reads the presets once more after a failed read, showing nothing meanwhile. */
  function retryPresets() {
    presetsLoaded.value = presetsFailed.value = false;
    return readPresets();
  }

  function tabShown(now: RadioTab) {
    picker.value = null;
    if (now === 'browse' && radioItems.value.length === 0) void helix.radioTop();
  }

  tabShown(tab.value);
  watch(tab, tabShown);
  // A pick names a place in the list that was shown, which a new listing would not keep.
  watch([radioItems, radioResults], () => (picker.value = null));
  // So does a removal waiting for its second click: once a favourite has gone, the place armed
  // holds the next one, which the click would remove instead.
  watch(
    () => favourites.value.map((entry) => entry.name).join('\n'),
    () => {
      clearTimeout(disarm);
      armed.value = null;
    },
  );
  if (!isHelix.value) {
    void readPresets().then(() => {
      if (!namedPresets.value && tab.value === 'presets') tab.value = 'browse';
    });
  }

  function search(text: string) {
    if (text.trim() !== '') void helix.radioSearch(text);
  }

  /** Plays a row of the listing, or opens it when it is a folder. */
  function pressListed(entry: RadioEntry, position: number) {
    if (entry.kind === 'folder') void helix.radioOpen(position);
    else void helix.radioPlayListed(position, entry.name);
  }

  async function add(fromSearch: boolean, position: number) {
    if (!isHelix.value) {
      picker.value = pickerOpenFor(fromSearch, position) ? null : { fromSearch, position };
      return;
    }
    if (await helix.radioAct(fromSearch ? 'addResult' : 'addBrowsed', position)) {
      tab.value = 'favourites';
    }
  }

  async function saveToPreset(slot: number) {
    const open = picker.value;
    if (!open) return;
    picker.value = null;
    const station = (open.fromSearch ? radioResults.value : radioItems.value)?.[open.position];
    const saved = await succeeds((api) => api.savePreset(open.fromSearch, open.position, slot));
    if (!saved) return;
    say(`${station?.name ?? 'The station'} saved to preset ${slot + 1}.`, 'info');
    await readPresets();
    tab.value = 'presets';
  }

  function removeFavourite(position: number) {
    clearTimeout(disarm);
    if (armed.value === position) {
      armed.value = null;
      void helix.radioAct('deleteFavourite', position);
      return;
    }
    armed.value = position;
    disarm = setTimeout(() => (armed.value = null), ARMED_MS);
  }

  onScopeDispose(() => clearTimeout(disarm));

  return {
    tab,
    tabs,
    favourites,
    presets,
    presetsLoaded,
    presetsFailed,
    retryPresets,
    namedPresets,
    picker,
    pickerOpenFor,
    armed,
    titles,
    atTop,
    isPlaying,
    canAdd,
    showsLogo,
    logoFailed: (logo: string | null) => logo && failedLogos.add(logo),
    search,
    pressListed,
    add,
    saveToPreset,
    removeFavourite,
    closePicker: () => (picker.value = null),
    playPreset: (preset: LibraryItem) => void vevidoz((api) => api.playItem(preset.id)),
  };
}

export type RadioPanel = ReturnType<typeof createRadioPanel>;
