/** The field of rings behind the record, in a square of 2000 units around its centre. */

export const FIELD_UNITS = 2000;
const RING_COUNT = 26;
const INNER_RADIUS = 96;
const RING_STEP = 24;

export interface FieldRing {
  index: number;
  radius: number;
  /** Every third ring, from the second on, is dashed and turns. */
  dashed: boolean;
  opacity: number;
  /** The solid rings start drawing at different places around. */
  turnDeg: number;
  /** When it starts to appear, and for how long. */
  delayMs: number;
  durationMs: number;
}

const ringRadius = (index: number) => INNER_RADIUS + RING_STEP * index;

export const fieldRings: FieldRing[] = Array.from({ length: RING_COUNT }, (_, index) => {
  const dashed = index % 3 === 1;
  return {
    index,
    radius: ringRadius(index),
    dashed,
    opacity: dashed ? 0.14 : index % 2 === 0 ? 0.07 : 0.12,
    turnDeg: dashed ? 0 : 47 * index,
    delayMs: (dashed ? 400 : 150) + 50 * index,
    durationMs: dashed ? 900 : 1300,
  };
});

export const DASHED_TURN_MS = 40_000;

export interface AccentArc {
  radius: number;
  fromDeg: number;
  width: number;
  opacity: number;
  delayMs: number;
}

// Each a quarter of its ring; angles clockwise from the right, so −90° is the top.
export const accentArcs: AccentArc[] = [
  { radius: ringRadius(10), fromDeg: -90, width: 4, opacity: 0.5, delayMs: 1000 },
  { radius: ringRadius(19), fromDeg: 90, width: 2.5, opacity: 0.22, delayMs: 1300 },
];

export const ARC_DRAW_MS = 1200;
export const ARC_TURN_MS = 14_000;

/** A path along a quarter of a circle around the origin, clockwise from `fromDeg`. */
export function quarterArc(radius: number, fromDeg: number): string {
  const point = (deg: number) => {
    const angle = (deg * Math.PI) / 180;
    return `${round(radius * Math.cos(angle))} ${round(radius * Math.sin(angle))}`;
  };
  return `M ${point(fromDeg)} A ${radius} ${radius} 0 0 1 ${point(fromDeg + 90)}`;
}

export const quarterLength = (radius: number) => (Math.PI * radius) / 2;
export const circumference = (radius: number) => 2 * Math.PI * radius;

const round = (value: number) => Math.round(value * 1000) / 1000;
