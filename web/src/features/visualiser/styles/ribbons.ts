import { glow, hsl, levelAt, strokeThrough, type Paint } from './paint';

const POINTS = 120;

/** Three waving lines across the window, each a little narrower and calmer than the last. */
export const paintRibbons: Paint = ({
  context,
  width,
  height,
  scale,
  seconds,
  levels,
  loudness,
  hue,
}) => {
  for (let c = 0; c < 3; c += 1) {
    glow(context, hsl(hue + 70 * c, 88, 62 + 4 * c), 14, scale);
    context.lineWidth = (2.4 - 0.5 * c) * scale;
    strokeThrough(context, POINTS, (n) => {
      const u = n / POINTS;
      const wave =
        Math.sin(u * (5 + 3 * c) + seconds * (1.1 + 0.6 * c)) +
        0.4 * Math.sin(13 * u - 0.7 * seconds);
      const reach = height * (0.05 + 0.2 * levelAt(levels, u) + 0.06 * loudness) * (1 - 0.2 * c);
      return [u * width, height / 2 + wave * reach];
    });
  }
};
