import { useVirtualizer, type Range } from '@tanstack/vue-virtual';
import { computed, ref, watch } from 'vue';
import { createRowSlots, type RowKey } from './rowSlots';

// Most rows are one line; a row turned into a form or a question is measured as it is drawn.
const ROW_HEIGHT = 48;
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

/**
 * The rows in sight and as many beyond them on either side. Near an end of the list the rows that
 * cannot be drawn beyond it are drawn on the other side, so that as many rows are drawn at the end
 * as in the middle: a list held at its end while its pages come would otherwise build those rows
 * and throw them away again with each page.
 */
function evenRange({ startIndex, endIndex, overscan, count }: Range): number[] {
  const drawn = Math.min(count, endIndex - startIndex + 1 + 2 * overscan);
  const first = Math.max(0, Math.min(startIndex - overscan, count - drawn));
  return Array.from({ length: drawn }, (_, at) => first + at);
}

/**
 * A long list that puts only the rows near the visible part of its scroller in the page. Each
 * drawn row is measured, so rows of other heights take their own room, and the elements of rows
 * that scroll away are filled with the rows that come.
 */
export function useVirtualRows<T>({ rows, key, scroller, list, pinned }: VirtualRowsOptions<T>) {
  // How far below the scroller's top the list begins.
  const margin = ref(0);
  const virtualizer = useVirtualizer<HTMLElement, HTMLElement>(
    computed(() => ({
      count: rows().length,
      getScrollElement: () => scroller() ?? null,
      estimateSize: () => ROW_HEIGHT,
      // A row that comes into sight is measured by the resize observer once the frame is laid out.
      // Reading its height as it is put in would make the page lay itself out there and then, once
      // for every row that a quick scroll brings.
      measureElement: (element, entry, instance) => {
        const box = entry?.borderBoxSize[0];
        if (box) return Math.round(box.blockSize);
        const index = instance.indexFromElement(element);
        return instance.itemSizeCache.get(instance.options.getItemKey(index)) ?? ROW_HEIGHT;
      },
      overscan: ROWS_BEYOND_SIGHT,
      scrollMargin: margin.value,
      getItemKey: (index: number) => {
        const row = rows()[index];
        return row === undefined ? index : key(row, index);
      },
      rangeExtractor: (range: Range) => {
        const indexes = evenRange(range);
        const extra = pinned().filter((index) => index < range.count && !indexes.includes(index));
        return extra.length > 0 ? [...indexes, ...extra].sort((a, b) => a - b) : indexes;
      },
    })),
  );

  // What stands above the list comes and goes with the list itself, so the list is measured when
  // it appears, not as its rows change: reading a place makes the page lay itself out at once.
  watch(
    list,
    (element) => {
      if (element) margin.value = element.offsetTop;
    },
    { flush: 'post' },
  );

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
    const drawn = virtualizer.value.getVirtualItems().flatMap((item) => {
      const row = rows()[item.index];
      return row === undefined
        ? []
        : [{ row, index: item.index, key: key(row, item.index), top: item.start - margin.value }];
    });
    const slotOf = slots.assign(
      drawn.map((item) => item.key),
      focusedKey(),
    );
    return drawn.map((item) => ({ ...item, slot: slotOf.get(item.key) ?? 0 }));
  });
  const height = computed(() => virtualizer.value.getTotalSize());

  /**
   * How far the end of the list lies below the bottom of the scroller's visible part, from the
   * figures that the list keeps as it scrolls, so that asking costs no layout of the page; null
   * while the scroller has no height.
   */
  function endBelowSight(): number | null {
    const { scrollOffset, scrollRect } = virtualizer.value;
    if (!scrollRect?.height) return null;
    return margin.value + height.value - ((scrollOffset ?? 0) + scrollRect.height);
  }

  /**
   * The ref of each drawn row, which carries its index as `data-index`. A row taken out of the
   * page comes as null, and the list lets go of the rows that are no longer in the page; else it
   * would keep every row ever drawn, and watch each for its size.
   */
  function measure(element: unknown) {
    virtualizer.value.measureElement(element instanceof HTMLElement ? element : null);
  }

  return { shown, height, measure, endBelowSight };
}
