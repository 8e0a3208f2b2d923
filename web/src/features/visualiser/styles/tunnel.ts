import { glow, hsl, strokeThrough, TURN, type Paint } from './paint';

const SIDES = 6;

/** A small turning hexagon that the trail's strong zoom draws out into a tunnel. */
export const paintTunnel: Paint = ({
  context,
  width,
  height,
  scale,
  seconds,
  levels,
  loudness,
  hue,
}) => {
  const R = Math.min(width, height) * (0.05 + 0.1 * loudness);
  context.lineWidth = 2.4 * scale;
  context.lineJoin = 'round';
  glow(context, hsl(hue + 25 * seconds, 90, 64), 10, scale);
  strokeThrough(context, SIDES, (r) => {
    const angle = (r / SIDES) * TURN + 0.5 * seconds;
    const level = levels[Math.floor(((r % SIDES) / SIDES) * 39)] ?? 0;
    const radius = R * (1 + 0.9 * level);
    return [width / 2 + radius * Math.cos(angle), height / 2 + radius * Math.sin(angle)];
  });
};
