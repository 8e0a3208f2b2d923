import { describe, expect, it } from 'vitest';
import { listHeight, ROW_HEIGHT, rowAt, rowsToDraw, rowTop } from './rowPlaces';

// Rows 3 and 10 hold a form twice a row's height, and row 5 a question half as high again.
const heights = new Map([
  [10, 2 * ROW_HEIGHT],
  [3, 2 * ROW_HEIGHT],
  [5, 72],
]);

describe('the places of the rows', () => {
  it('puts each row below the heights of those above it', () => {
    expect([0, 3, 4, 6, 11].map((index) => rowTop(index, heights))).toEqual([
      0,
      3 * 48,
      3 * 48 + 96,
      3 * 48 + 96 + 48 + 72,
      8 * 48 + 96 + 72 + 96,
    ]);
    expect(listHeight(20, heights)).toBe(17 * 48 + 96 + 72 + 96);
    expect(listHeight(20, new Map())).toBe(20 * 48);
  });

  it.each([
    { y: 0, row: 0 },
    { y: 47, row: 0 },
    { y: 3 * 48 + 95, row: 3 },
    { y: 3 * 48 + 96, row: 4 },
    { y: 4 * 48 + 96 + 71, row: 5 },
    { y: 4 * 48 + 96 + 72, row: 6 },
    { y: -30, row: 0 },
    { y: 1_000_000, row: 19 },
  ])('finds row $row at $y pixels', ({ y, row }) => {
    expect(rowAt(y, 20, heights)).toBe(row);
    expect(rowTop(row, heights)).toBeLessThanOrEqual(Math.max(0, y));
  });

  it.each([
    { case: 'in the middle', from: 480, to: 960, first: 2, drawn: 26 },
    { case: 'at the top', from: 0, to: 480, first: 0, drawn: 26 },
    { case: 'at the end', from: 99 * 48 - 480 + 48, to: 100 * 48, first: 74, drawn: 26 },
    { case: 'in a short list', from: 0, to: 480, count: 5, first: 0, drawn: 5 },
    { case: 'in an empty list', from: 0, to: 480, count: 0, first: 0, drawn: 0 },
  ])('draws as many rows $case', ({ from, to, count = 100, first, drawn }) => {
    expect(rowsToDraw({ count, heights: new Map(), from, to, beyond: 8 })).toEqual({
      first,
      drawn,
    });
  });
});
