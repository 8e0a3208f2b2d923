import { useEventListener, useResizeObserver } from '@vueuse/core';
import { computed, onScopeDispose, ref, shallowRef, watch } from 'vue';
import { createRowSlots, type RowKey } from './rowSlots';
import { listHeight, type OtherHeights, ROW_HEIGHT, rowsToDraw, rowTop } from './rowPlaces';

const ROWS_BEYOND_SIGHT = 8;

export interface VirtualRowsOptions<T> {
  rows: () => readonly T[];
  key: (row: T, index: number) => RowKey;
  /** The element that scrolls, and the list inside it, which may stand below other content. */
  scroller: () => HTMLElement | null | undefined;
  list: () => HTMLElement | null | undefined;
  /** Rows that stay drawn while out of sight: a form being filled, an open menu. */
  pinned: () => readonly number[];
}

/** A row measured at another height than a line's, noted with its key: rows may move. */
interface Measured {
  key: RowKey;
  height: number;
}

/**
 * A long list that puts only the rows near the visible part of its scroller in the page. Each
 * drawn row is measured, so rows of other heights take their own room, and the elements of rows
 * that scroll away are filled with the rows that come.
 */
export function useVirtualRows<T>({ rows, key, scroller, list, pinned }: VirtualRowsOptions<T>) {
  // How far below the scroller's top the list begins, how far the scroller has scrolled, and how
  // much of it is in sight.
  const margin = ref(0);
  const offset = ref(0);
  const sight = ref(0);
  const measured = shallowRef<ReadonlyMap<number, Measured>>(new Map());

  // What stands above the list comes and goes with the list itself, so the list is measured when
  // it appears, not as its rows change: reading a place makes the page lay itself out at once.
  watch(
    list,
    (element) => {
      const scrolling = scroller();
      if (!element || !scrolling) return;
      margin.value = element.offsetTop;
      offset.value = scrolling.scrollTop;
      sight.value = scrolling.clientHeight;
    },
    { flush: 'post' },
  );
  useEventListener(scroller, 'scroll', () => (offset.value = scroller()?.scrollTop ?? 0), {
    passive: true,
  });
  useResizeObserver(scroller, ([entry]) => {
    if (entry) sight.value = (entry.target as HTMLElement).clientHeight;
  });

  /** The rows measured at another height that still stand where they were measured. */
  const heights = computed<OtherHeights>(() => {
    const found = new Map<number, number>();
    const all = rows();
    for (const [index, { key: measuredKey, height }] of measured.value) {
      const row = all[index];
      if (row !== undefined && key(row, index) === measuredKey) found.set(index, height);
    }
    return found;
  });
  const height = computed(() => listHeight(rows().length, heights.value));

  const place = computed(() =>
    rowsToDraw({
      count: rows().length,
      heights: heights.value,
      from: offset.value - margin.value,
      to: offset.value - margin.value + sight.value,
      beyond: ROWS_BEYOND_SIGHT,
    }),
  );
  // Numbers, so that a scroll within the drawn rows does not draw them again.
  const first = computed(() => place.value.first);
  const drawn = computed(() => place.value.drawn);

  // The key of the drawn row that holds the keyboard's focus, by the index that its element carries.
  function focusedKey(): RowKey | null {
    const element = list();
    let inside = document.activeElement;
    if (!element || !inside || !element.contains(inside)) return null;
    while (inside.parentElement && inside.parentElement !== element) inside = inside.parentElement;
    const index = Number((inside as HTMLElement).dataset.index);
    const row = rows()[index];
    return row === undefined ? null : key(row, index);
  }

  const slots = createRowSlots();
  /** The rows to draw, each with the `slot` that keys its element in the page (`createRowSlots`). */
  const shown = computed(() => {
    const all = rows();
    const indexes = Array.from({ length: drawn.value }, (_, at) => first.value + at);
    const beyond = pinned().filter(
      (index) => index < all.length && (index < first.value || index >= first.value + drawn.value),
    );
    if (beyond.length > 0) {
      indexes.push(...beyond);
      indexes.sort((a, b) => a - b);
    }
    const keys = indexes.map((index) => key(all[index] as T, index));
    const slotOf = slots.assign(keys, focusedKey());
    return indexes.map((index, at) => {
      const rowKey = keys[at] as RowKey;
      return {
        row: all[index] as T,
        index,
        key: rowKey,
        top: rowTop(index, heights.value),
        slot: slotOf.get(rowKey) ?? 0,
      };
    });
  });

  /**
   * How far the end of the list lies below the bottom of the scroller's visible part, from the
   * figures that the list keeps as it scrolls, so that asking costs no layout of the page; null
   * while the scroller has no height.
   */
  function endBelowSight(): number | null {
    if (!sight.value) return null;
    return margin.value + height.value - (offset.value + sight.value);
  }

  // A row's height is read by the resize observer once the frame is laid out. Reading it as the
  // row is put in would make the page lay itself out there and then, for every row that comes.
  function takeHeights(entries: ResizeObserverEntry[]) {
    let next: Map<number, Measured> | null = null;
    let above = 0;
    for (const entry of entries) {
      const element = entry.target as HTMLElement;
      const index = Number(element.dataset.index);
      const row = rows()[index];
      const box = entry.borderBoxSize[0];
      if (!element.isConnected || row === undefined || !box) continue;
      const now = Math.round(box.blockSize);
      const was = heights.value.get(index) ?? ROW_HEIGHT;
      if (now === was) continue;
      next ??= new Map(measured.value);
      if (now === ROW_HEIGHT) next.delete(index);
      else next.set(index, { key: key(row, index), height: now });
      // A row above what is in sight that grows or shrinks would move what the user looks at.
      if (margin.value + rowTop(index, heights.value) < offset.value) above += now - was;
    }
    if (next) measured.value = next;
    const scrolling = scroller();
    if (above !== 0 && scrolling) scrolling.scrollTop += above;
  }
  const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(takeHeights);
  onScopeDispose(() => observer?.disconnect());

  // The index that each observed element showed. An element that is handed another row is
  // observed afresh, which has the observer report its height for the new row.
  const observed = new Map<HTMLElement, number>();
  function letGoOfTheRemoved() {
    for (const element of observed.keys()) {
      if (element.isConnected) continue;
      observer?.unobserve(element);
      observed.delete(element);
    }
  }

  /**
   * The ref of each drawn row, which carries its index as `data-index`. A row taken out of the
   * page comes as null, and the list lets go of the rows that are no longer in the page; else it
   * would keep every row ever drawn, and watch each for its size.
   */
  function measure(element: unknown) {
    if (!(element instanceof HTMLElement)) {
      // The element leaves the page just after its ref is cleared.
      queueMicrotask(letGoOfTheRemoved);
      return;
    }
    const index = Number(element.dataset.index);
    if (observed.get(element) === index) return;
    observed.set(element, index);
    observer?.unobserve(element);
    observer?.observe(element, { box: 'border-box' });
  }

  return { shown, height, measure, endBelowSight };
}
