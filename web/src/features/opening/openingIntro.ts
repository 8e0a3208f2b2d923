import { GLIDE_EASING } from '@/ui/motion';
import type { OpeningParts } from './landing';
import type { OpeningClock } from './openingClock';

/** The record, in a square of 100 units: its grooves from the outside in, and its spindle. */
export const RECORD_UNITS = 100;
export const OUTER_GROOVE = 40;
export const RECORD_GROOVES = [
  { radius: OUTER_GROOVE, delayMs: 750 },
  { radius: 28, delayMs: 950 },
  { radius: 14, delayMs: 1150 },
];
export const SPINDLE_RADIUS = 4;

export const circumference = (radius: number) => 2 * Math.PI * radius;
export const quarterLength = (radius: number) => (Math.PI * radius) / 2;

/** A path along a quarter of a circle around the origin, clockwise from the top. */
export const quarterFromTop = (radius: number) =>
  `M 0 ${-radius} A ${radius} ${radius} 0 0 1 ${radius} 0`;

const GROOVE_DRAW_MS = 1300;
const QUARTER = { delayMs: 1500, ms: 900 };
const SPINDLE = { delayMs: 2150, ms: 600, easing: 'cubic-bezier(0.34, 1.56, 0.64, 1)' };
const SWIRL = { delayMs: 550, ms: 1800, fromDeg: -240, fromScale: 0.5 };
/** Until then nothing of the record shows. */
export const RECORD_COMES_AFTER_MS = SWIRL.delayMs;
const NAME = { delayMs: 1550, ms: 1200, risePx: 14, spreadEm: 0.14 };
// Before its start each part shows its first frame, so nothing is seen before it comes in.
const drawn = (delay: number, duration: number): KeyframeAnimationOptions => ({
  delay,
  duration,
  easing: GLIDE_EASING,
  fill: 'backwards',
});

const drawIn = (length: number): Keyframe[] => [
  { strokeDashoffset: length },
  { strokeDashoffset: 0 },
];

/** Draws the record in, and then the name; the field draws itself. */
export function playIntro(
  parts: Pick<OpeningParts, 'record' | 'name'>,
  clock: OpeningClock,
): Animation[] {
  const played: Animation[] = [];
  const play = (
    element: Element | null | undefined,
    frames: Keyframe[],
    timing: KeyframeAnimationOptions,
  ) => {
    if (element) played.push(clock.animate(element, frames, timing));
  };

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
