import { onScopeDispose, ref, watch, type Ref } from 'vue';
import type { SessionSnapshot } from '@/bridge/records';
import { realPhase, type ShownPhase } from './searchState';

// However quickly searches come back empty, the screen asks for a new one at most this often.
const SEARCH_EVERY_MS = 1000;

interface ShownPhaseNeeds {
  snapshot: Readonly<Ref<SessionSnapshot>>;
  /** The opening is landing: what the screen shows holds still under it. */
  landing: Readonly<Ref<boolean>>;
  /** An empty search is answered by another one instead of being shown. */
  keepSearching: Readonly<Ref<boolean>>;
  rescan: () => unknown;
}

/**
 * The phase that the connection screen shows. A search that found nothing while the opening
 * plays is searched again, quietly, unless the computer has no network at all, which no second
 * search mends.
 */
export function useShownPhase({ snapshot, landing, keepSearching, rescan }: ShownPhaseNeeds) {
  const shown = ref<ShownPhase>(realPhase(snapshot.value.phase));
  let lastSearch = 0;
  let pending: ReturnType<typeof setTimeout> | undefined;

  function searchSoon() {
    if (pending !== undefined) return;
    pending = setTimeout(
      () => {
        pending = undefined;
        if (!keepSearching.value) return;
        lastSearch = Date.now();
        void rescan();
      },
      Math.max(0, lastSearch + SEARCH_EVERY_MS - Date.now()),
    );
  }

  watch(
    [snapshot, keepSearching, landing],
    () => {
      const { phase, hint } = snapshot.value;
      // A unit was reached: the screen is on its way out and keeps what it showed.
      if (phase === 'connected' || phase === 'reconnecting') return;
      if (keepSearching.value && phase === 'notFound' && hint !== 'offline') {
        searchSoon();
        return;
      }
      if (!landing.value) shown.value = realPhase(phase);
    },
    { immediate: true },
  );
  onScopeDispose(() => clearTimeout(pending));

  return shown;
}
