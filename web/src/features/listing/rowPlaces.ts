// Where the rows of a long list stand. Nearly every row has the one height; the few that do not (a
// form, a question) are noted by their index, so that finding a row's place costs as much for a
// list of 50,000 rows as for one of 50, and a list that grows by a page builds nothing anew.

/** The height of a row of one line. */
export const ROW_HEIGHT = 48;

/** The height of each row that is not `ROW_HEIGHT` high, by its index. */
export type OtherHeights = ReadonlyMap<number, number>;

/** Those heights in the order of the rows, with the height each adds to the list. */
function inOrder(heights: OtherHeights, count: number): [index: number, extra: number][] {
  return [...heights]
    .filter(([index]) => index < count)
    .sort(([a], [b]) => a - b)
    .map(([index, height]) => [index, height - ROW_HEIGHT]);
}

/**
 * From the top of the list to the top of the row. It is asked for every drawn row whenever the
 * list moves, so it makes nothing: the other heights above the row add up in any order.
 */
export function rowTop(index: number, heights: OtherHeights): number {
  let top = index * ROW_HEIGHT;
  heights.forEach((height, other) => {
    if (other < index) top += height - ROW_HEIGHT;
  });
  return top;
}

export function listHeight(count: number, heights: OtherHeights): number {
  return rowTop(count, heights);
}

/** The row that stands at `y` pixels from the top of the list, kept within the list. */
export function rowAt(y: number, count: number, heights: OtherHeights): number {
  let index = 0;
  let top = 0;
  for (const [other, extra] of inOrder(heights, count)) {
    const otherTop = top + (other - index) * ROW_HEIGHT;
    if (y < otherTop) break;
    if (y < otherTop + ROW_HEIGHT + extra) return other;
    index = other + 1;
    top = otherTop + ROW_HEIGHT + extra;
  }
  return Math.max(0, Math.min(count - 1, index + Math.floor((y - top) / ROW_HEIGHT)));
}

export interface Sight {
  count: number;
  heights: OtherHeights;
  /** The part of the list in sight, in pixels from its top. */
  from: number;
  to: number;
  /** Rows drawn beyond sight on either side. */
  beyond: number;
}

/**
 * The first of the rows to draw and their number: those in sight and `beyond` more on either side.
 * Near an end of the list the rows that cannot be drawn beyond it are drawn on the other side, so
 * that as many rows are drawn at the end as in the middle: a list held at its end while its pages
 * come would otherwise build those rows and throw them away again with each page.
 */
export function rowsToDraw({ count, heights, from, to, beyond }: Sight): {
  first: number;
  drawn: number;
} {
  if (count === 0) return { first: 0, drawn: 0 };
  const top = rowAt(from, count, heights);
  const bottom = rowAt(Math.max(from, to - 1), count, heights);
  const drawn = Math.min(count, bottom - top + 1 + 2 * beyond);
  return { first: Math.max(0, Math.min(top - beyond, count - drawn)), drawn };
}
