import { useDocumentVisibility, useResizeObserver } from '@vueuse/core';
import { watch, type Ref } from 'vue';
import { GLIDE_EASING, prefersReducedMotion } from '@/ui/motion';

const GLIDE_MS = 600;
// Less than this is rounding, not a move that the eye would see.
const SMALLEST_MOVE_PX = 0.5;

interface GlideNeeds {
  column: () => HTMLElement | null;
  /** The product name, whose place on the screen is what the eye follows. */
  name: () => Element | null;
  hidden: () => boolean;
  reduced: () => boolean;
}

/**
 * The column is centred, so what comes and goes in it moves the name above. Called each time the
 * screen or the column changes size, it glides the column from where it was seen to its new place.
 */
export function createGlide({ column, name, hidden, reduced }: GlideNeeds): () => void {
  let noted: number | null = null;
  let glide: Animation | null = null;

  return function follow() {
    const block = column();
    const title = name();
    if (!block || !title) return;
    // A hidden window is laid out at sizes that nobody sees: its place is taken afresh once it shows.
    if (hidden()) {
      glide?.cancel();
      glide = null;
      noted = null;
      return;
    }
    const seen = title.getBoundingClientRect().top;
    // Where the running glide has the column now, so that a new one starts from there.
    const carried = glide ? new DOMMatrixReadOnly(getComputedStyle(block).transform).m42 : 0;
    const place = seen - carried;
    const before = noted;
    noted = place;
    if (before === null || Math.abs(place - before) < SMALLEST_MOVE_PX || reduced()) return;
    // The layout has moved it already; it starts where it was last seen.
    const from = before + carried - place;
    glide?.cancel();
    glide = block.animate(
      [{ transform: `translateY(${from}px)` }, { transform: 'translateY(0)' }],
      { duration: GLIDE_MS, easing: GLIDE_EASING },
    );
    glide.onfinish = () => (glide = null);
  };
}

/** Glides the column whenever the screen or the column changes size, and once the page shows. */
export function useGlide(
  screen: Readonly<Ref<HTMLElement | null>>,
  column: Readonly<Ref<HTMLElement | null>>,
  name: () => Element | null,
): void {
  const visibility = useDocumentVisibility();
  const follow = createGlide({
    column: () => column.value,
    name,
    hidden: () => visibility.value === 'hidden',
    reduced: prefersReducedMotion,
  });
  useResizeObserver(screen, follow);
  useResizeObserver(column, follow);
  watch(visibility, follow);
}
