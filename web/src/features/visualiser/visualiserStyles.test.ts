import { describe, expect, it } from 'vitest';
import { paintBloom } from './styles/bloom';
import { paintConstellation } from './styles/constellation';
import { paintLights } from './styles/lights';
import type { PaintInput } from './styles/paint';
import { paintSpectrum } from './styles/spectrum';
import { paintStarfield } from './styles/starfield';
import { recordingContext } from './testCanvas';
import { stepStyle, styleIndexOf, visualiserStyles } from './visualiserStyles';

const W = 1600;
const H = 900;
const ramp = Array.from({ length: 40 }, (_, i) => 0.06 + (0.94 * i) / 39);
const quiet = Array<number>(40).fill(0.06);
const loud = Array<number>(40).fill(1);

function painted(paint: (input: PaintInput) => void, levels: number[], seconds = 12.5) {
  const recording = recordingContext();
  const loudness = levels.reduce((sum, level) => sum + level, 0) / levels.length;
  paint({
    context: recording.context,
    width: W,
    height: H,
    scale: 1.25,
    seconds,
    levels,
    loudness,
    hue: 36,
  });
  return recording;
}

const numbersOf = (args: unknown[]) => args.filter((arg): arg is number => typeof arg === 'number');

describe('the styles', () => {
  it('go round from either end, and fall back on the first for an unknown id', () => {
    expect(visualiserStyles).toHaveLength(15);
    expect(styleIndexOf('no-such-style')).toBe(0);
    expect(visualiserStyles[stepStyle(0, -1)]?.id).toBe('constellation');
    expect(stepStyle(14, 1)).toBe(0);
    expect(visualiserStyles[styleIndexOf('tunnel')]?.name).toBe('Tunnel');
  });

  it.each(visualiserStyles.map((style) => [style.id, style] as const))(
    '%s paints inside the window, quiet or loud',
    (_id, style) => {
      for (const levels of [quiet, ramp, loud]) {
        const { calls } = painted(style.paint, levels);
        const drawn = calls.filter((call) => /^(fill|stroke|fillRect)$/.test(call.name));
        // A quiet starfield has no star loud enough to show.
        if (style.id !== 'starfield' || levels !== quiet) expect(drawn.length).toBeGreaterThan(0);
        for (const call of calls.filter((call) =>
          /^(moveTo|lineTo|arc|fillRect)$/.test(call.name),
        )) {
          for (const value of numbersOf(call.args)) {
            expect(Number.isFinite(value)).toBe(true);
            expect(Math.abs(value)).toBeLessThanOrEqual(W);
          }
        }
      }
    },
  );

  it('Spectrum stands a bar for each level on the middle line', () => {
    const bars = painted(paintSpectrum, ramp).named('fillRect');
    expect(bars).toHaveLength(40);
    const column = W / 40;
    bars.forEach(({ args: [x, y, width, height], state }, i) => {
      const half = (ramp[i] ?? 0) * 0.36 * H;
      expect(x).toBeCloseTo(i * column + 0.22 * column);
      expect(width).toBeCloseTo(0.56 * column);
      expect([y, height]).toEqual([expect.closeTo(H / 2 - half), expect.closeTo(2 * half)]);
      expect(state.shadowBlur).toBeCloseTo(12.5);
    });
    expect(bars[0]?.state.fillStyle).toBe('hsl(36, 88%, 62%)');
    expect(bars[20]?.state.fillStyle).toBe('hsl(81, 88%, 62%)');
  });

  it('Lights lights a cell for each eighteenth of a level, from the floor up', () => {
    const cells = painted(paintLights, ramp).named('fillRect');
    const expected = ramp.reduce((sum, level) => sum + Math.round(18 * level), 0);
    expect(cells).toHaveLength(expected);
    const cell = Math.min(W / 40, (0.7 * H) / 18);
    // The first cell of the first column, at its inset from the floor of 0.82 H.
    expect(cells[0]?.args).toEqual([
      expect.closeTo((W - 40 * cell) / 2 + 0.14 * cell),
      expect.closeTo(0.82 * H - cell + 0.14 * cell),
      expect.closeTo(0.72 * cell),
      expect.closeTo(0.72 * cell),
    ]);
    expect(cells.every((call) => call.state.shadowBlur === 0)).toBe(true);
  });

  it('Starfield shows only the levels of at least a quarter', () => {
    const levels = ramp.map((level, i) => (i % 2 ? 0.24 : Math.max(0.25, level)));
    expect(painted(paintStarfield, levels).named('arc')).toHaveLength(20);
  });

  it("Bloom's rings run the levels round and back, so that they close without a jump", () => {
    const points = painted(paintBloom, ramp).calls.filter((call) =>
      /^(moveTo|lineTo)$/.test(call.name),
    );
    // Two rings of 81 points each.
    expect(points).toHaveLength(162);
    const radius = (k: number) => {
      const [x = 0, y = 0] = numbersOf(points[k]?.args ?? []);
      return Math.hypot(x - W / 2, y - H / 2);
    };
    for (const k of [0, 10, 39]) expect(radius(k)).toBeCloseTo(radius(79 - k));
    expect(radius(80)).toBeCloseTo(radius(0));
    expect(radius(39)).toBeGreaterThan(radius(0));
    // The outer ring at the loudest level: base × (1 + 1.1).
    const loudness = ramp.reduce((sum, level) => sum + level, 0) / 40;
    expect(radius(39)).toBeCloseTo(H * (0.13 + 0.05 * loudness) * 2.1);
  });

  it('Constellation joins only near stars, fainter the further apart', () => {
    const recording = painted(paintConstellation, ramp, 40);
    expect(recording.named('arc')).toHaveLength(28);
    const lines = recording.named('lineTo');
    expect(lines.length).toBeGreaterThan(0);
    const starts = recording.named('moveTo');
    lines.forEach(({ args, state }, n) => {
      const [x1 = 0, y1 = 0] = numbersOf(starts[n]?.args ?? []);
      const [x2 = 0, y2 = 0] = numbersOf(args);
      const distance = Math.hypot(x2 - x1, y2 - y1);
      expect(distance).toBeLessThan(0.22 * H);
      const alpha = Number(/([\d.]+)\)$/.exec(String(state.strokeStyle))?.[1]);
      expect(alpha).toBeCloseTo(0.6 * (1 - distance / (0.22 * H)), 2);
      expect(state.shadowBlur).toBe(0);
    });
  });
});
