export type RowKey = string | number;

/**
 * The places in the page that a long list draws its rows into. A row keeps its slot while it stays
 * drawn, and a row that comes into sight takes the slot of one that has gone, so that the page
 * fills the elements that it has instead of building a row's elements anew and throwing the old
 * ones away: scrolling a long way replaces every drawn row at once, and on each page of rows read.
 */
export function createRowSlots() {
  let held = new Map<RowKey, number>();
  let made = 0;

  /**
   * The slot of each row to draw. The slot of `retired`, a row that is going, is not handed on: it
   * holds the keyboard's focus, which must not stay in the page on another row's buttons.
   */
  function assign(keys: readonly RowKey[], retired: RowKey | null = null): Map<RowKey, number> {
    const next = new Map<RowKey, number>();
    for (const key of keys) {
      const slot = held.get(key);
      if (slot !== undefined) next.set(key, slot);
    }
    // The rows come in the list's order, and the slots set free are handed on in the order that
    // their rows stood: rows that replace all of those drawn then stand in the page as the old
    // ones did, and none of its elements is moved, which would make the page style it afresh.
    const free: number[] = [];
    for (const [key, slot] of held) if (!next.has(key) && key !== retired) free.push(slot);
    let reused = 0;
    for (const key of keys) if (!next.has(key)) next.set(key, free[reused++] ?? made++);
    held = next;
    return next;
  }

  return { assign };
}
