import { glow, hsl, TURN, type Paint } from './paint';

/** Three small rings circling the middle; the trail's zoom spreads them like ripples. */
export const paintRipples: Paint = ({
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
  context.lineWidth = 1.6 * scale;
  for (let l = 0; l < 3; l += 1) {
    const level = levels[20 + 6 * (l - 1)] ?? 0;
    const angle = 0.25 * seconds + (l * TURN) / 3;
    glow(context, hsl(hue + 60 * l, 88, 66), 12, scale);
    context.beginPath();
    context.arc(
      width / 2 + 0.2 * m * Math.cos(angle),
      height / 2 + 0.2 * m * Math.sin(angle),
      m * (0.01 + 0.07 * level + 0.03 * loudness),
      0,
      TURN,
    );
    context.stroke();
  }
};
