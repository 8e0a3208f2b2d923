import { glow, hsl, type Paint } from './paint';

const COPIES = 8;

/** One line of the levels across an eighth of a circle, turned eight times and every other mirrored. */
export const paintKaleidoscope: Paint = ({
  context,
  width,
  height,
  scale,
  seconds,
  levels,
  hue,
}) => {
  const m = Math.min(width, height);
  const slice = Math.PI / 4;
  context.lineWidth = 1.8 * scale;
  context.lineJoin = 'round';
  for (let c = 0; c < COPIES; c += 1) {
    glow(context, hsl(hue + 18 * c, 88, 64), 12, scale);
    context.save();
    context.translate(width / 2, height / 2);
    context.rotate(c * slice + 0.15 * seconds);
    if (c % 2 === 1) context.scale(1, -1);
    context.beginPath();
    levels.forEach((level, i) => {
      const angle = (i / levels.length) * slice;
      const radius = m * (0.06 + 0.3 * level);
      const [x, y] = [radius * Math.cos(angle), radius * Math.sin(angle)];
      if (i === 0) context.moveTo(x, y);
      else context.lineTo(x, y);
    });
    context.stroke();
    context.restore();
  }
};
