import { computed, ref } from 'vue';
import type { HelixApi } from '@/bridge/helixApi';
import type { RadioAction, RadioEntry } from '@/bridge/records';
import type { Guard } from '../guard';
import { createLatest } from '../latest';
import { view } from '../view';

const top = (api: HelixApi) => api.radioTop();

/** The radio listing being browsed and the last search; both keep their last value on failure. */
export function createRadioLists({ vevidoz, succeeds }: Guard) {
  const radioItems = ref<RadioEntry[]>([]);
  const radioResults = ref<RadioEntry[] | null>(null);
  const browsing = ref(false);
  const searching = ref(false);
  // The last listing asked for failed: with no listing shown, an empty one would say that the
  // directory holds nothing here.
  const browseFailed = ref(false);
  const listing = createLatest();
  const search = createLatest();

  async function browse(call: (api: HelixApi) => Promise<RadioEntry[]>) {
    const current = listing.begin();
    browsing.value = true;
    browseFailed.value = false;
    const items = await vevidoz(call);
    if (!current()) return;
    if (items) radioItems.value = items;
    browseFailed.value = !items;
    browsing.value = false;
  }

  /** Searches the station directory; gives the results, or nothing when the search failed. */
  async function radioSearch(text: string): Promise<RadioEntry[] | undefined> {
    const current = search.begin();
    searching.value = true;
    const results = await vevidoz((api) => api.radioSearch(text));
    if (!current()) return undefined;
    if (results) radioResults.value = results;
    searching.value = false;
    return results;
  }

  /** Another unit: its directory is somewhere else. Gives whether a listing was being browsed. */
  function forget(): boolean {
    const browsed = radioItems.value.length > 0;
    listing.cancel();
    search.cancel();
    radioItems.value = [];
    radioResults.value = null;
    browsing.value = searching.value = browseFailed.value = false;
    return browsed;
  }

  return {
    radioItems: view(radioItems),
    radioResults: view(radioResults),
    radioLoading: computed(() => browsing.value || searching.value),
    radioFailed: view(browseFailed),
    /**
     * Reads a listing again after a failed one. A move up or into a folder that failed may still
     * have moved the unit, and repeating it could move it twice: the top listing is read instead.
     */
    radioRetry: () => browse(top),
    radioTop: () => browse(top),
    radioBack: () => browse((api) => api.radioBack()),
    radioOpen: (index: number) => browse((api) => api.radioOpen(index)),
    radioSearch,
    /** Whether the unit took the action. */
    radioAct: (act: RadioAction, index: number) => succeeds((api) => api.radioAct(act, index)),
    forget,
  };
}

export type RadioLists = ReturnType<typeof createRadioLists>;
