import { useIntersectionObserver } from '@vueuse/core';
import { onMounted, ref, shallowRef, watch, type Ref } from 'vue';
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
 * The picture of a component, loaded the first time that `element` comes into sight. An answer
 * that comes after the input changed belongs to the old input and is dropped.
 */
export function usePicture(
  element: Readonly<Ref<HTMLElement | null | undefined>>,
  key: () => unknown,
  load: () => Promise<string | null>,
  { follow = false, found }: PictureOptions = {},
) {
  const picture = ref<string | null>(null);
  const root = shallowRef<HTMLElement>();
  let seen = false;
  const latest = createLatest();

  async function fetchPicture() {
    const current = latest.begin();
    const answer = await load();
    if (!current()) return;
    picture.value = answer;
    found?.(answer);
  }

  onMounted(() => {
    if (element.value) root.value = scrollingAncestor(element.value);
  });

  const { stop } = useIntersectionObserver(
    () => element.value ?? null,
    (entries) => {
      if (seen || !entries.some((entry) => entry.isIntersecting)) return;
      seen = true;
      stop();
      void fetchPicture();
    },
    { root, rootMargin: AHEAD },
  );

  if (follow) {
    watch(key, () => {
      latest.cancel();
      picture.value = null;
      if (seen) void fetchPicture();
    });
  }

  return { picture };
}
