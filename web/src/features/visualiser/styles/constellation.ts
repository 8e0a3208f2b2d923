import { dot, glow, hsl, noGlow, type Paint } from './paint';

const STARS = 28;

/** Wandering stars, joined by faint lines while they are near one another. */
export const paintConstellation: Paint = ({
  context,
  width,
  height,
  scale,
  seconds,
  levels,
  hue,
}) => {
  const reach = 0.22 * Math.min(width, height);
  const stars = Array.from(
    { length: STARS },
    (_, r) =>
      [
        width * (0.5 + 0.44 * Math.sin(seconds * (0.11 + 0.013 * r) + 2.1 * r)),
        height * (0.45 + 0.36 * Math.cos(seconds * (0.09 + 0.017 * r) + 1.3 * r)),
      ] as const,
  );
  context.lineWidth = scale;
  stars.forEach(([x, y], r) => {
    // The lines are drawn without glow: there can be hundreds of them.
    noGlow(context);
    for (let other = r + 1; other < STARS; other += 1) {
      const [ox, oy] = stars[other] ?? [x, y];
      const distance = Math.hypot(ox - x, oy - y);
      if (distance >= reach) continue;
      context.strokeStyle = hsl(hue + 180, 80, 70, 0.6 * (1 - distance / reach));
      context.beginPath();
      context.moveTo(x, y);
      context.lineTo(ox, oy);
      context.stroke();
    }
    glow(context, hsl(hue + 5 * r, 90, 72), 12, scale);
    dot(context, x, y, (1.2 + 4 * (levels[r] ?? 0)) * scale);
  });
};
