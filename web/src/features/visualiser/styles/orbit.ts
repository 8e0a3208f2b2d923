import { glow, hsl, levelAt, strokeThrough, TURN, type Paint } from './paint';

const POINTS = 240;

/** A figure of loops whose shape slowly changes, wide rather than tall. */
export const paintOrbit: Paint = ({
  context,
  width,
  height,
  scale,
  seconds,
  levels,
  loudness,
  hue,
}) => {
  const m = Math.min(width, height);
  const R = m * (0.24 + 0.14 * loudness);
  const k = 2 + 1.5 * Math.sin(0.11 * seconds);
  context.lineWidth = 2 * scale;
  context.lineJoin = 'round';
  glow(context, hsl(hue + 200, 88, 66), 16, scale);
  strokeThrough(context, POINTS, (n) => {
    const u = n / POINTS;
    const a = u * TURN;
    const r = R * (0.75 + 0.5 * levelAt(levels, u));
    return [
      width / 2 + 1.4 * r * Math.sin(3 * a + 0.5 * seconds),
      height / 2 + r * Math.sin(k * a),
    ];
  });
};
