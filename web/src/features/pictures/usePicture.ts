import { useIntersectionObserver } from '@vueuse/core';
import { onBeforeUnmount, onMounted, ref, shallowRef, watch, type Ref } from 'vue';
import { isDroppedLoad } from '@/bridge/pictureCache';
import { createLatest } from '@/store/latest';

// Pictures are asked for a little before their row scrolls into sight, so that they are there when
// it arrives, but not for the whole of a long list at once.
const AHEAD = '100px';

/** The nearest ancestor that scrolls, whose visible part decides what is in sight. */
function scrollingAncestor(element: HTMLElement): HTMLElement | undefined {
  for (let at = element.parentElement; at; at = at.parentElement) {
    if (/^(auto|scroll|overlay)$/.test(getComputedStyle(at).overflowY)) return at;
  }
  return undefined;
}

export interface PictureOptions {
  /** Loads again when what `key` reads changes; else the first picture stays. */
  follow?: boolean;
  /** Hears every answer that was used, a picture's address or null. */
  found?: (picture: string | null) => void;
}

/**
 * The picture of a component, asked for while `element` is in sight. `load` is handed a signal
 * that aborts when the element leaves sight or goes, or when the input changes: a load still
 * waiting its turn is then dropped, unsent, and asked for again when the element comes back. So a
 * list scrolled fast asks the unit only for what stays in sight. An answer that comes after the
 * input changed belongs to the old input and is dropped.
 */
export function usePicture(
  element: Readonly<Ref<HTMLElement | null | undefined>>,
  key: () => unknown,
  load: (wanted: AbortSignal) => Promise<string | null>,
  { follow = false, found }: PictureOptions = {},
) {
  const picture = ref<string | null>(null);
  const root = shallowRef<HTMLElement>();
  let inSight = false;
  let answered = false;
  let asking: AbortController | null = null;
  const latest = createLatest();

  function letGo() {
    asking?.abort();
    asking = null;
  }

  async function fetchPicture() {
    if (asking) return;
    const current = latest.begin();
    const mine = new AbortController();
    asking = mine;
    try {
      const answer = await load(mine.signal);
      if (!current()) return;
      answered = true;
      picture.value = answer;
      found?.(answer);
      // A picture that stays needs no more watching.
      if (!follow) stop();
    } catch (failure) {
      // Dropped while it waited: asked for again once back in sight.
      if (!isDroppedLoad(failure)) throw failure;
    } finally {
      if (asking === mine) asking = null;
    }
  }

  onMounted(() => {
    if (element.value) root.value = scrollingAncestor(element.value);
  });

  const { stop } = useIntersectionObserver(
    () => element.value ?? null,
    (entries) => {
      // The last entry is the newest word on the element.
      inSight = entries.at(-1)?.isIntersecting ?? false;
      if (!inSight) letGo();
      else if (!answered) void fetchPicture();
    },
    { root, rootMargin: AHEAD },
  );

  onBeforeUnmount(letGo);

  if (follow) {
    watch(key, () => {
      latest.cancel();
      letGo();
      answered = false;
      picture.value = null;
      if (inSight) void fetchPicture();
    });
  }

  return { picture };
}
