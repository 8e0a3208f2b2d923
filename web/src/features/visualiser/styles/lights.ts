import { hsl, noGlow, type Paint } from './paint';

const CELLS = 18;

/** A level meter of square lights, each column lit up from the floor, green-ward at the top. */
export const paintLights: Paint = ({ context, width, height, levels, hue }) => {
  noGlow(context);
  const cell = Math.min(width / levels.length, (0.7 * height) / CELLS);
  const left = (width - levels.length * cell) / 2;
  const floor = 0.82 * height;
  const light = 0.72 * cell;
  const inset = 0.14 * cell;
  levels.forEach((level, i) => {
    const lit = Math.min(CELLS, Math.round(CELLS * level));
    for (let j = 0; j < lit; j += 1) {
      context.fillStyle = hsl(hue + (110 * j) / CELLS, 85, 52 + (16 * j) / CELLS);
      context.fillRect(left + i * cell + inset, floor - (j + 1) * cell + inset, light, light);
    }
  });
};
