import { describe, expect, it } from 'vitest';
import {
  LEVEL_COUNT,
  LEVEL_FLOOR,
  heardLevel,
  loudnessOf,
  restingLevels,
  selfMovingLevel,
  stepLevels,
} from './levels';

const FRAME_SECONDS = 1 / 60;

/** Runs the levels for a while, and gives them with the time they reached. */
function run(frames: number, input: { bins?: number[] | null; playing: boolean }) {
  const levels = restingLevels();
  let seconds = 0;
  for (let frame = 0; frame < frames; frame += 1) {
    seconds += FRAME_SECONDS;
    stepLevels(levels, { seconds, bins: input.bins ?? null, playing: input.playing });
  }
  return { levels, seconds };
}

describe('the levels', () => {
  it('start at the floor, all forty', () => {
    expect(restingLevels()).toEqual(Array(LEVEL_COUNT).fill(LEVEL_FLOOR));
  });

  it('breathe at about an eighth while the unit is stopped, never below the floor', () => {
    const { levels, seconds } = run(600, { playing: false });
    levels.forEach((level, i) => {
      const target = Math.max(LEVEL_FLOOR, 0.12 * selfMovingLevel(i, seconds));
      expect(level).toBeGreaterThanOrEqual(LEVEL_FLOOR);
      expect(level).toBeCloseTo(target, 1);
    });
    expect(Math.max(...levels)).toBeLessThan(0.13);
  });

  it('follow the waves at full height while the unit plays, lower towards the ends', () => {
    const { levels } = run(600, { playing: true });
    expect(Math.max(...levels)).toBeGreaterThan(0.4);
    for (const seconds of [0, 1.3, 7.7]) {
      // The end bars reach at most 1 − 0.65 × 0.975 of the full height.
      expect(selfMovingLevel(0, seconds)).toBeLessThanOrEqual(0.37);
      expect(selfMovingLevel(39, seconds)).toBeLessThanOrEqual(0.37);
    }
  });

  it('rise by 35 % of the way and fall by 12 %', () => {
    const levels = restingLevels();
    const loud = Array(128).fill(255);
    stepLevels(levels, { seconds: 0, bins: loud, playing: false });
    expect(levels[0]).toBeCloseTo(LEVEL_FLOOR + 0.35 * (1 - LEVEL_FLOOR));
    const risen = levels[0] ?? 0;
    stepLevels(levels, { seconds: 0, bins: Array(128).fill(0), playing: false });
    expect(levels[0]).toBeCloseTo(risen - 0.12 * (risen - LEVEL_FLOOR));
  });

  it('hear the lowest frequencies in the middle, and mirror the two halves', () => {
    const bass = Array.from({ length: 128 }, (_, bin) => (bin < 2 ? 255 : 0));
    expect([heardLevel(19, bass), heardLevel(20, bass)]).toEqual([1, 1]);
    expect(heardLevel(0, bass)).toBe(0);
    const ramp = Array.from({ length: 128 }, (_, bin) => 2 * bin);
    for (let i = 0; i < 20; i += 1) expect(heardLevel(i, ramp)).toBe(heardLevel(39 - i, ramp));
    // The end bars look no further than 60 % of the way up the bins.
    expect(heardLevel(0, ramp)).toBeCloseTo(((2 * 74) / 255) ** 1.4);
  });

  it('take the microphone at full gain even while the unit is stopped', () => {
    const { levels } = run(300, { bins: Array(128).fill(200), playing: false });
    expect(levels[19]).toBeCloseTo((200 / 255) ** 1.4, 3);
  });

  it('are as loud as their mean', () => {
    expect(loudnessOf([0.2, 0.4, 0.6])).toBeCloseTo(0.4);
  });
});
