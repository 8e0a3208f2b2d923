import { glow, hsl, type Paint } from './paint';

/** One bar a level, standing on the middle line and reaching both ways. */
export const paintSpectrum: Paint = ({ context, width, height, scale, levels, hue }) => {
  const column = width / levels.length;
  levels.forEach((level, i) => {
    const half = level * 0.36 * height;
    glow(context, hsl(hue + (i / levels.length) * 90, 88, 62), 10, scale);
    context.fillRect(i * column + 0.22 * column, height / 2 - half, 0.56 * column, 2 * half);
  });
};
