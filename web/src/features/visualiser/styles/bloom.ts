import {
  glow,
  hsl,
  mirroredLevel,
  strokeThrough,
  TURN,
  type Paint,
  type PaintInput,
} from './paint';

const RING_PLACES = 80;

/** A closed ring round the middle, pushed out by the levels, which run round it and back. */
function ring(
  { context, width, height, levels }: PaintInput,
  base: number,
  gain: number,
  offset: number,
) {
  strokeThrough(
    context,
    RING_PLACES,
    (k) => {
      const angle = (k / RING_PLACES) * TURN + offset;
      const radius = base * (1 + mirroredLevel(levels, k % RING_PLACES) * gain);
      return [width / 2 + radius * Math.cos(angle), height / 2 + radius * Math.sin(angle)];
    },
    { closed: true },
  );
}

/** Two rings turning against each other, the outer one swelling with the loudness. */
export const paintBloom: Paint = (input) => {
  const { context, width, height, scale, seconds, loudness, hue } = input;
  const m = Math.min(width, height);
  context.lineJoin = 'round';
  context.lineWidth = 2.2 * scale;
  glow(context, hsl(hue, 90, 64), 18, scale);
  ring(input, m * (0.13 + 0.05 * loudness), 1.1, 0.3 * seconds);
  context.lineWidth = 1.6 * scale;
  glow(context, hsl(hue + 150, 85, 66), 18, scale);
  ring(input, 0.06 * m, 1.8, -0.45 * seconds);
};
