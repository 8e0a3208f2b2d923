import { glow, hsl, levelAt, strokeThrough, TURN, type Paint } from './paint';

const POINTS = 300;

/** Five petals, their tips pushed out by the levels, slowly turning. */
export const paintFlower: Paint = ({
  context,
  width,
  height,
  scale,
  seconds,
  levels,
  loudness,
  hue,
}) => {
  const R = Math.min(width, height) * (0.16 + 0.16 * loudness);
  context.lineWidth = 2 * scale;
  context.lineJoin = 'round';
  glow(context, hsl(hue + 300, 85, 68), 14, scale);
  strokeThrough(
    context,
    POINTS,
    (n) => {
      const u = n / POINTS;
      const a = u * TURN;
      const petal = Math.abs(Math.cos(2.5 * a + 0.3 * seconds));
      const radius = R * (0.35 + petal * (0.8 + levelAt(levels, u)));
      const angle = a + 0.1 * seconds;
      return [width / 2 + radius * Math.cos(angle), height / 2 + radius * Math.sin(angle)];
    },
    { closed: true },
  );
};
