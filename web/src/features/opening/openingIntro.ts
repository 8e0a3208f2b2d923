import { GLIDE_EASING } from '@/ui/motion';
import type { OpeningParts } from './landing';
import type { OpeningClock } from './openingClock';
import {
  ARC_DRAW_MS,
  ARC_TURN_MS,
  accentArcs,
  circumference,
  DASHED_TURN_MS,
  fieldRings,
  quarterLength,
} from './openingField';

/** The record, in a square of 100 units: its grooves from the outside in, and its spindle. */
export const RECORD_UNITS = 100;
export const OUTER_GROOVE = 40;
export const RECORD_GROOVES = [
  { radius: OUTER_GROOVE, delayMs: 750 },
  { radius: 28, delayMs: 950 },
  { radius: 14, delayMs: 1150 },
];
export const SPINDLE_RADIUS = 4;

const GROOVE_DRAW_MS = 1300;
const QUARTER = { delayMs: 1500, ms: 900 };
const SPINDLE = { delayMs: 2150, ms: 600, easing: 'cubic-bezier(0.34, 1.56, 0.64, 1)' };
const SWIRL = { delayMs: 550, ms: 1800, fromDeg: -240, fromScale: 0.5 };
const NAME = { delayMs: 1550, ms: 1200, risePx: 14, spreadEm: 0.14 };
const GLOW = {
  bloomMs: 2200,
  fromScale: 0.4,
  breathMs: 3000,
  breathOpacity: 0.75,
  breathScale: 1.06,
};

// Before its start each part shows its first frame, so nothing is seen before it comes in.
const drawn = (delay: number, duration: number): KeyframeAnimationOptions => ({
  delay,
  duration,
  easing: GLIDE_EASING,
  fill: 'backwards',
});

const turning = (duration: number): KeyframeAnimationOptions => ({
  duration,
  iterations: Infinity,
  easing: 'linear',
});

const drawIn = (length: number): Keyframe[] => [
  { strokeDashoffset: length },
  { strokeDashoffset: 0 },
];

/** Draws the opening in: the field, the arcs, the glow, the record and then the name. */
export function playIntro(parts: OpeningParts, clock: OpeningClock): Animation[] {
  const played: Animation[] = [];
  const play = (
    element: Element | null | undefined,
    frames: Keyframe[],
    timing: KeyframeAnimationOptions,
  ) => {
    if (element) played.push(clock.animate(element, frames, timing));
  };

  fieldRings.forEach((ring, i) => {
    const circle = parts.rings[i]?.firstElementChild;
    if (ring.dashed) {
      play(circle, [{ opacity: 0 }, { opacity: 1 }], drawn(ring.delayMs, ring.durationMs));
    } else {
      play(circle, drawIn(circumference(ring.radius)), drawn(ring.delayMs, ring.durationMs));
    }
  });

  accentArcs.forEach((arc, n) => {
    play(parts.arcs[n]?.path, drawIn(quarterLength(arc.radius)), drawn(arc.delayMs, ARC_DRAW_MS));
  });
  play(
    parts.ringField,
    [{ transform: 'rotate(0deg)' }, { transform: 'rotate(360deg)' }],
    turning(DASHED_TURN_MS),
  );
  play(
    parts.arcGroup,
    [{ transform: 'rotate(0deg)' }, { transform: 'rotate(360deg)' }],
    turning(ARC_TURN_MS),
  );

  play(
    parts.glow,
    [
      { opacity: 0, transform: `scale(${GLOW.fromScale})` },
      { opacity: 1, transform: 'scale(1)' },
    ],
    {
      duration: GLOW.bloomMs,
      easing: 'ease-out',
    },
  );
  play(
    parts.glow,
    [
      { opacity: 1, transform: 'scale(1)' },
      { opacity: GLOW.breathOpacity, transform: `scale(${GLOW.breathScale})` },
    ],
    {
      delay: GLOW.bloomMs,
      duration: GLOW.breathMs / 2,
      direction: 'alternate',
      iterations: Infinity,
      easing: 'ease-in-out',
    },
  );

  const grooves = parts.record.querySelectorAll('.groove');
  RECORD_GROOVES.forEach(({ radius, delayMs }, n) => {
    play(grooves[n], drawIn(circumference(radius)), drawn(delayMs, GROOVE_DRAW_MS));
  });
  play(
    parts.record.querySelector('.quarter'),
    drawIn(quarterLength(OUTER_GROOVE)),
    drawn(QUARTER.delayMs, QUARTER.ms),
  );
  play(
    parts.record.querySelector('.spindle'),
    [{ transform: 'scale(0)' }, { transform: 'scale(1)' }],
    {
      ...drawn(SPINDLE.delayMs, SPINDLE.ms),
      easing: SPINDLE.easing,
    },
  );
  play(
    parts.record,
    [
      { opacity: 0, transform: `rotate(${SWIRL.fromDeg}deg) scale(${SWIRL.fromScale})` },
      { opacity: 1, transform: 'none' },
    ],
    drawn(SWIRL.delayMs, SWIRL.ms),
  );

  play(
    parts.name,
    [
      {
        opacity: 0,
        transform: `translateY(${NAME.risePx}px)`,
        letterSpacing: `${NAME.spreadEm}em`,
      },
      { opacity: 1, transform: 'none', letterSpacing: '0em' },
    ],
    drawn(NAME.delayMs, NAME.ms),
  );
  return played;
}
