import { loudnessOf } from './levels';
import { carryTrail } from './trail';
import type { VisualiserStyle } from './visualiserStyles';

// Full-window painting with glow is dear on high-density screens, and looks no better there.
const MOST_PIXEL_RATIO = 1.25;
const DARKEN = 'rgba(0, 0, 0, 0.07)';
const DEFAULT_HUE = 36;
// The hue wanders round the cover's own, once in about 27 s.
const HUE_SWING = 40;
const HUE_PERIOD_MS = 4300;

/** The hue of the cover's tint ("hsl(H S% 60%)"), else the page's warm default. */
export function baseHueOf(tint: string | null): number {
  const found = tint ? /-?\d+(?:\.\d+)?/.exec(tint) : null;
  return found ? Number(found[0]) : DEFAULT_HUE;
}

export interface StageFrame {
  canvas: HTMLCanvasElement;
  style: VisualiserStyle;
  levels: readonly number[];
  /** The frame's time, in milliseconds. */
  now: number;
  baseHue: number;
  devicePixelRatio: number;
}

/** Sizes the canvas to its box, in device pixels, only when that changed; false when it is empty. */
function fit(canvas: HTMLCanvasElement, ratio: number): boolean {
  const width = Math.round(canvas.clientWidth * ratio);
  const height = Math.round(canvas.clientHeight * ratio);
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  return width > 0 && height > 0;
}

/**
 * One frame of the full-window visualiser: the last frame carried on, turned, grown and fainter,
 * then darkened a little, then the style's new frame painted over it.
 */
export function drawStageFrame({
  canvas,
  style,
  levels,
  now,
  baseHue,
  devicePixelRatio,
}: StageFrame) {
  const scale = Math.min(devicePixelRatio || 1, MOST_PIXEL_RATIO);
  if (!fit(canvas, scale)) return;
  const context = canvas.getContext('2d');
  if (!context) return;
  const { width, height } = canvas;
  const loudness = loudnessOf(levels);
  const hue = baseHue + HUE_SWING * Math.sin(now / HUE_PERIOD_MS);
  if (!carryTrail(canvas, context, style.trail, loudness)) return;

  context.fillStyle = DARKEN;
  context.fillRect(0, 0, width, height);

  // Whatever the style sets, its glow above all, ends with its frame.
  context.save();
  style.paint({ context, width, height, scale, seconds: now / 1000, levels, loudness, hue });
  context.restore();
}
