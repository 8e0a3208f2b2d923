import { describe, expect, it } from 'vitest';
import { effectsEndMs, fieldFrame, fieldRings, type FieldEffects } from './openingField';

const TURN = 2 * Math.PI;
const shows = (frame: ReturnType<typeof fieldFrame>) => ({
  rings: frame.rings.filter((ring) => ring.alpha > 0 && ring.sweep > 0).length,
  arcs: frame.arcs.filter((arc) => arc.alpha > 0 && arc.sweep > 0).length,
});

describe('the field of the opening', () => {
  it('draws itself in: nothing at first, every ring and arc once 2.7 s are over', () => {
    expect(shows(fieldFrame(0, {}, false))).toEqual({ rings: 0, arcs: 0 });
    const drawn = fieldFrame(2700, {}, false);
    expect(shows(drawn)).toEqual({ rings: 26, arcs: 2 });
    expect(drawn.rings.filter((ring) => ring.sweep === TURN)).toHaveLength(26);
    // A skip shows at once what was still to come.
    expect(shows(fieldFrame(100, { whole: true }, false))).toEqual({ rings: 26, arcs: 2 });
  });

  it('stands drawn and still with less motion, without its glow', () => {
    const [early, late] = [fieldFrame(0, {}, true), fieldFrame(9000, {}, true)];
    expect(shows(early)).toEqual({ rings: 26, arcs: 2 });
    expect(late).toEqual(early);
    expect(early.glow.alpha).toBe(0);
  });

  it('turns its dashed rings once in 40 s and its arcs once in 14 s', () => {
    const dashed = (now: number) => fieldFrame(now, {}, false).rings[1]?.from;
    const arc = (now: number) => fieldFrame(now, {}, false).arcs[0]?.from ?? 0;
    expect(dashed(10_000)).toBeCloseTo(TURN / 4);
    expect(arc(3000 + 14_000) - arc(3000)).toBeCloseTo(TURN);
  });

  it.each([
    ['after its wait', 1100],
    ['when skipped', 550],
  ])(
    'clears %s: the arcs over their erasing and 150 ms more, the last ring 1 s on',
    (_, eraseMs) => {
      const effects: FieldEffects = { whole: true, clear: { atMs: 4000, eraseMs } };
      const arcsGoneAt = 4000 + eraseMs + 150;
      expect(shows(fieldFrame(arcsGoneAt - 20, effects, false)).arcs).toBeGreaterThan(0);
      expect(shows(fieldFrame(arcsGoneAt, effects, false)).arcs).toBe(0);
      const lastRingGoneAt = 4000 + (400 * 25) / 26 + 600;
      expect(shows(fieldFrame(lastRingGoneAt - 3, effects, false)).rings).toBe(1);
      expect(shows(fieldFrame(lastRingGoneAt, effects, false)).rings).toBe(0);
      expect(fieldFrame(4000 + 600, effects, false).rings[0]?.radius).toBeCloseTo(96 * 1.08);
      // The landing waits for all of it.
      expect(effectsEndMs(effects)).toBeGreaterThanOrEqual(Math.max(arcsGoneAt, lastRingGoneAt));
    },
  );

  it('opens a hole from the record to past the window, the page colour held for 60 % of it', () => {
    const effects: FieldEffects = { hole: { atMs: 6000 } };
    const at = (ms: number) => fieldFrame(6000 + ms, effects, false);
    expect(fieldFrame(5999, {}, false).backdrop).toEqual({ alpha: 1, hole: null });
    expect(at(0).backdrop).toEqual({ alpha: 1, hole: -0.2 });
    expect(at(660).backdrop.alpha).toBe(1);
    expect(at(1100).backdrop).toEqual({ alpha: 0, hole: 1.6 });
    expect(at(880).glow.alpha).toBe(0);
    expect(at(440).glow.alpha).toBeGreaterThan(0);
    expect(effectsEndMs(effects)).toBe(7100);
  });

  it('has 26 rings, every third of them dashed from the second on', () => {
    expect(fieldRings.map((ring) => (ring.dashed ? '-' : 'o')).join('')).toBe(
      'o-oo-oo-oo-oo-oo-oo-oo-oo-',
    );
  });
});
