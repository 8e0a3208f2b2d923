/** What a style paints one frame from. Sizes are in device pixels; `scale` is the pixel ratio. */
export interface PaintInput {
  context: CanvasRenderingContext2D;
  width: number;
  height: number;
  scale: number;
  seconds: number;
  /** The 40 levels, from 0.06 to about 1. */
  levels: readonly number[];
  /** The mean of the levels. */
  loudness: number;
  /** In degrees. */
  hue: number;
}

export type Paint = (input: PaintInput) => void;

export const TURN = 2 * Math.PI;

export function hsl(hue: number, saturation: number, lightness: number, alpha = 1): string {
  const h = Math.round(hue * 10) / 10;
  const l = Math.round(lightness * 10) / 10;
  return alpha === 1
    ? `hsl(${h}, ${saturation}%, ${l}%)`
    : `hsla(${h}, ${saturation}%, ${l}%, ${Math.round(alpha * 1000) / 1000})`;
}

/** Strokes, fills and their shadow take the colour, with a blur that grows with the pixel ratio. */
export function glow(
  context: CanvasRenderingContext2D,
  colour: string,
  blur: number,
  scale: number,
) {
  context.strokeStyle = colour;
  context.fillStyle = colour;
  context.shadowColor = colour;
  context.shadowBlur = blur * scale;
}

export function noGlow(context: CanvasRenderingContext2D) {
  context.shadowBlur = 0;
}

/** The level at a share `u` (0 to 1) of the way along the 40. */
export function levelAt(levels: readonly number[], u: number): number {
  return levels[Math.floor(39 * u)] ?? 0;
}

/**
 * The level of a place on a ring of twice as many places: the 40 levels run round half the ring
 * and back, so that the ring closes without a jump.
 */
export function mirroredLevel(levels: readonly number[], place: number): number {
  const twice = 2 * levels.length;
  const j = ((place % twice) + twice) % twice;
  return levels[j < levels.length ? j : twice - 1 - j] ?? 0;
}

/** A filled dot. */
export function dot(context: CanvasRenderingContext2D, x: number, y: number, radius: number) {
  context.beginPath();
  context.arc(x, y, radius, 0, TURN);
  context.fill();
}

/** Strokes a line through the points that `point` gives for 0 to `steps`, closed when asked. */
export function strokeThrough(
  context: CanvasRenderingContext2D,
  steps: number,
  point: (step: number) => readonly [number, number],
  { closed = false } = {},
) {
  context.beginPath();
  for (let step = 0; step <= steps; step += 1) {
    const [x, y] = point(step);
    if (step === 0) context.moveTo(x, y);
    else context.lineTo(x, y);
  }
  if (closed) context.closePath();
  context.stroke();
}
