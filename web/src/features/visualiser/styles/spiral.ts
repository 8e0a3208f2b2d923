import { dot, glow, hsl, type Paint } from './paint';

const DOTS = 110;

/** Dots wound outwards from the middle, each swelling with a level and pushed out by it. */
export const paintSpiral: Paint = ({ context, width, height, scale, seconds, levels, hue }) => {
  const m = Math.min(width, height);
  for (let c = 0; c < DOTS; c += 1) {
    const level = levels[c % levels.length] ?? 0;
    const angle = 0.36 * c + 0.6 * seconds;
    const distance = 0.0042 * m * c * (1 + 0.5 * level);
    glow(context, hsl(hue + 2.2 * c, 90, 66), 10, scale);
    dot(
      context,
      width / 2 + distance * Math.cos(angle),
      height / 2 + distance * Math.sin(angle),
      (0.8 + 3.2 * level) * scale,
    );
  }
};
