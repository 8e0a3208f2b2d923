import { glow, hsl, levelAt, strokeThrough, type Paint } from './paint';

const POINTS = 200;

/** A fast wave across the middle, as an oscilloscope draws it, as tall as the levels allow. */
export const paintScope: Paint = ({ context, width, height, scale, seconds, levels, hue }) => {
  context.lineWidth = 2.2 * scale;
  context.lineJoin = 'round';
  glow(context, hsl(hue + 110, 90, 66), 10, scale);
  strokeThrough(context, POINTS, (n) => {
    const u = n / POINTS;
    return [
      u * width,
      height / 2 + Math.sin(60 * u + 9 * seconds) * levelAt(levels, u) * 0.3 * height,
    ];
  });
};
