import { readonly, ref, type InjectionKey } from 'vue';
import { pageWide } from '@/store/pageWide';

/**
 * What the opening and the connection screen agree on. While the opening lands, the screen holds
 * the phase that it shows, so that nothing changes under the flight; while the opening plays, and
 * a little after it has landed on the searching rings, a search that found nothing is answered by
 * searching again instead of saying so: a first search often ends before the unit has answered.
 */
export function createLanding() {
  const landing = ref(false);
  const keepSearching = ref(false);
  let timer: ReturnType<typeof setTimeout> | undefined;

  /** On for `ms`, or for good without it; 0 turns it off. Each call replaces the last. */
  function keepSearchingFor(ms = Infinity) {
    clearTimeout(timer);
    timer = undefined;
    keepSearching.value = ms > 0;
    if (ms > 0 && Number.isFinite(ms)) {
      timer = setTimeout(() => (keepSearching.value = false), ms);
    }
  }

  return {
    landing: readonly(landing),
    keepSearching: readonly(keepSearching),
    setLanding: (on: boolean) => void (landing.value = on),
    keepSearchingFor,
  };
}

export type Landing = ReturnType<typeof createLanding>;

/** Lets a test give the opening and the connection screen a landing of their own. */
export const landingKey: InjectionKey<Landing> = Symbol('landing');

/** The page's one landing state. */
export const useLanding = pageWide(landingKey, createLanding, 'The landing state');
