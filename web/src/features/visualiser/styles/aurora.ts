import { hsl, noGlow, type Paint } from './paint';

/** Soft curtains rising from near the bottom, swaying side to side and fading upwards. */
export const paintAurora: Paint = ({ context, width, height, seconds, levels, hue }) => {
  noGlow(context);
  const column = width / levels.length;
  const foot = 0.9 * height;
  levels.forEach((level, i) => {
    const sway = 1.5 * column * Math.sin(0.8 * seconds + 0.4 * i);
    const rise = height * (0.12 + 0.6 * level);
    const gradient = context.createLinearGradient(0, foot, 0, foot - rise);
    gradient.addColorStop(0, hsl(hue + 3 * i, 85, 60, 0.22));
    gradient.addColorStop(1, hsl(hue + 90 + 3 * i, 85, 65, 0));
    context.fillStyle = gradient;
    context.fillRect(i * column + sway - column, foot - rise, 3 * column, rise);
  });
};
