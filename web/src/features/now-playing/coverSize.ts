import { onMounted, onUnmounted, ref, toValue, type MaybeRefOrGetter, type Ref } from 'vue';

// Below this a cover is too small to tell one album from the next; the column scrolls instead.
const SMALLEST_COVER = 160;
const FIRST_COVER = 320;

/** The cover's side: as wide as the column, unless what stands below it would then not fit. */
function coverSide(innerWidth: number, height: number, below: number): number {
  return Math.round(Math.max(SMALLEST_COVER, Math.min(innerWidth, height - below)));
}

/**
 * The side of the cover in `column`, kept so that the whole column fits the window's height while
 * the cover stays square: measured again whenever the column or any of its children changes size,
 * or children come or go.
 */
export function useCoverSide(
  column: MaybeRefOrGetter<HTMLElement | null>,
  cover: MaybeRefOrGetter<HTMLElement | null>,
): Readonly<Ref<number>> {
  const side = ref(FIRST_COVER);
  let sizes: ResizeObserver | undefined;
  let children: MutationObserver | undefined;

  function measure() {
    const box = toValue(column);
    const picture = toValue(cover);
    const last = box?.lastElementChild;
    if (!box || !picture || !last) return;
    const style = getComputedStyle(box);
    const padding = (...names: string[]) =>
      names.reduce((sum, name) => sum + (parseFloat(style.getPropertyValue(name)) || 0), 0);
    const below =
      last.getBoundingClientRect().bottom -
      picture.getBoundingClientRect().bottom +
      padding('padding-top', 'padding-bottom');
    const innerWidth = box.clientWidth - padding('padding-left', 'padding-right');
    side.value = coverSide(innerWidth, box.clientHeight, below);
  }

  // Observed afresh, the column reports its size once it is laid out, and `measure` runs then:
  // measuring at once would make the page lay itself out early, and again before it is drawn.
  function observe() {
    const box = toValue(column);
    if (!box || !sizes) return;
    sizes.disconnect();
    sizes.observe(box);
    for (const child of box.children) sizes.observe(child);
  }

  onMounted(() => {
    sizes = new ResizeObserver(measure);
    children = new MutationObserver(observe);
    const box = toValue(column);
    if (box) children.observe(box, { childList: true });
    observe();
  });
  onUnmounted(() => {
    sizes?.disconnect();
    children?.disconnect();
  });
  return side;
}
