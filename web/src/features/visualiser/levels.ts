/** How many levels every visualiser shows, and the least that one of them falls to. */
export const LEVEL_COUNT = 40;
export const LEVEL_FLOOR = 0.06;

// Without the music's own sound the bars would stand still while the unit is stopped; they go on
// breathing, only much less.
const STOPPED_GAIN = 0.12;
// The bins of the analyser's lower part carry nearly all that music has to show.
const BIN_SHARE = 0.6;
const BIN_CURVE = 1.4;
const RISE = 0.35;
const FALL = 0.12;

export function restingLevels(): number[] {
  return Array.from({ length: LEVEL_COUNT }, () => LEVEL_FLOOR);
}

/** How far a level lies from the middle: 0 for the two middle ones, 0.975 at the ends. */
function fromMiddle(index: number): number {
  return Math.abs(index - (LEVEL_COUNT - 1) / 2) / (LEVEL_COUNT / 2);
}

/** A level's raw value with no sound to follow: three slow waves, lower towards the ends. */
export function selfMovingLevel(index: number, seconds: number): number {
  const waves =
    0.5 * Math.sin(2.1 * seconds + 0.55 * index) +
    0.3 * Math.sin(3.7 * seconds - 0.31 * index) +
    0.2 * Math.sin(0.9 * seconds + 1.3 * index);
  return (0.5 + waves * 0.5) * (1 - 0.65 * fromMiddle(index));
}

/**
 * A level's raw value from the microphone's frequency bins: the middle levels follow the lowest
 * frequencies, and the two halves mirror each other.
 */
export function heardLevel(index: number, bins: ArrayLike<number>): number {
  const bin = bins[Math.floor(fromMiddle(index) * bins.length * BIN_SHARE)] ?? 0;
  return (bin / 255) ** BIN_CURVE;
}

export interface LevelInput {
  seconds: number;
  /** The microphone's frequency bins, while it is heard. */
  bins: ArrayLike<number> | null;
  playing: boolean;
}

/** Moves each level a step towards where the sound, or the waves, put it: quick up, slow down. */
export function stepLevels(levels: number[], { seconds, bins, playing }: LevelInput): void {
  const gain = bins || playing ? 1 : STOPPED_GAIN;
  for (let index = 0; index < levels.length; index += 1) {
    const raw = bins ? heardLevel(index, bins) : selfMovingLevel(index, seconds);
    const target = Math.max(LEVEL_FLOOR, raw * gain);
    const level = levels[index] ?? LEVEL_FLOOR;
    levels[index] = level + (target - level) * (target > level ? RISE : FALL);
  }
}

export function loudnessOf(levels: readonly number[]): number {
  let sum = 0;
  for (const level of levels) sum += level;
  return levels.length ? sum / levels.length : 0;
}
