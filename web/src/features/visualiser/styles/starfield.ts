import { dot, glow, hsl, type Paint } from './paint';

// The golden angle, so that no two stars line up however many show.
const GOLDEN_ANGLE = 2.399963;
const QUIET = 0.25;

/** A star for each level loud enough, spread round the middle; the trail's zoom makes them fly. */
export const paintStarfield: Paint = ({ context, width, height, scale, seconds, levels, hue }) => {
  const m = Math.min(width, height);
  levels.forEach((level, i) => {
    if (level < QUIET) return;
    const angle = GOLDEN_ANGLE * i + 0.4 * seconds;
    const distance = m * (0.04 + 0.1 * level);
    glow(context, hsl(hue + 6 * i, 90, 70), 12, scale);
    dot(
      context,
      width / 2 + distance * Math.cos(angle),
      height / 2 + distance * Math.sin(angle),
      (1 + 2.5 * level) * scale,
    );
  });
};
