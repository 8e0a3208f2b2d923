import { glow, hsl, mirroredLevel, TURN, type Paint } from './paint';

const RAYS = 80;

/** Rays from a ring round the middle, as long as their levels, which run round it and back. */
export const paintSunburst: Paint = ({ context, width, height, scale, seconds, levels, hue }) => {
  const m = Math.min(width, height);
  context.lineCap = 'round';
  context.lineWidth = 3 * scale;
  for (let l = 0; l < RAYS; l += 1) {
    const angle = (l / RAYS) * TURN + 0.12 * seconds;
    const [cos, sin] = [Math.cos(angle), Math.sin(angle)];
    const inner = 0.07 * m;
    const outer = m * (0.09 + 0.34 * mirroredLevel(levels, l));
    glow(context, hsl(hue + (120 * l) / RAYS, 90, 62), 8, scale);
    context.beginPath();
    context.moveTo(width / 2 + inner * cos, height / 2 + inner * sin);
    context.lineTo(width / 2 + outer * cos, height / 2 + outer * sin);
    context.stroke();
  }
};
