import { describe, expect, it } from 'vitest';
import { type Band, carryOf, shearBands } from './trail';

type Point = readonly [number, number];

/** The band that holds `at` across its pass; a band keeps its place and size across it. */
function holding(bands: readonly Band[], at: number, across: (band: Band) => [number, number]) {
  const band = bands.find((candidate) => {
    const [start, size] = across(candidate);
    return start <= at && at < start + size;
  });
  if (!band) throw new Error(`No band holds ${at}.`);
  return band;
}

/** Where the pass of rows puts a point: it only slides and widens along its row. */
function throughRows(rows: readonly Band[], [x, y]: Point): Point {
  const { from, to } = holding(rows, y, ({ from: [, top, , tall] }) => [top, tall]);
  expect([to[1], to[3]]).toEqual([from[1], from[3]]);
  return [to[0] + ((x - from[0]) * to[2]) / from[2], y];
}

/** Where the pass of columns puts a point: it only slides and heightens along its column. */
function throughColumns(columns: readonly Band[], [x, y]: Point): Point {
  const { from, to } = holding(columns, x, ({ from: [left, , wide] }) => [left, wide]);
  expect([to[0], to[2]]).toEqual([from[0], from[2]]);
  return [x, to[1] + ((y - from[1]) * to[3]) / from[3]];
}

describe('the trail', () => {
  it('turns and grows more with the loudness', () => {
    expect(carryOf({ zoom: 0.03, turn: 0.006, keep: 0.94 }, 0.4)).toEqual({
      turn: expect.closeTo(0.012),
      grow: expect.closeTo(1.06),
    });
  });

  it.each([
    ['a slow turn', 980, 740, 0.009, 1.027],
    ['the fastest turn, grown most', 1001, 751, 0.042, 1.1575],
    ['a turn the other way', 1600, 900, -0.0037, 1.025],
  ])(
    'carries every point where %s takes it, within a quarter of a pixel',
    (_case, width, height, turn, grow) => {
      const { rows, columns } = shearBands(width, height, turn, grow);
      const [cos, sin] = [Math.cos(turn), Math.sin(turn)];
      for (let y = 0.5; y < height; y += 37) {
        for (let x = 0.5; x < width; x += 41) {
          const [dx, dy] = [x - width / 2, y - height / 2];
          const [wantedX, wantedY] = [
            width / 2 + grow * (cos * dx - sin * dy),
            height / 2 + grow * (sin * dx + cos * dy),
          ];
          // The second pass reads the first's picture, in which the point has only slid sideways.
          const slid = throughRows(rows, [x, y]);
          if (slid[0] < 0 || slid[0] >= width) continue;
          const [landedX, landedY] = throughColumns(columns, slid);
          expect(Math.hypot(landedX - wantedX, landedY - wantedY)).toBeLessThan(0.25);
        }
      }
    },
  );
});
